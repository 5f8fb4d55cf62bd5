#pragma once

#include <cstdint>

// The page's side of the widget set, written in JavaScript (page.js): everything the browser alone
// can do, in one place. Sizes and places are device pixels; a canvas pixel is one of them.
extern "C" {

void tank_page_set_title(const char* title);
// The test hooks the page's address names (TANK_...=value), one "NAME=value" a line.
char* tank_page_test_hooks();
double tank_page_density();
// The face colour of the browser's own controls, as 0xRRGGBB.
std::uint32_t tank_page_button_face();

// The one window: the canvas that fills the viewport, reporting to `window`.
void tank_window_open(void* window);
void tank_window_show();
// The canvas's size; the browser window's outer frame in screen coordinates.
void tank_window_size(std::int32_t* width, std::int32_t* height);
void tank_window_frame(std::int32_t* box);

// One repaint: everything drawn between begin and end is cut at the rectangles given
// (x, y, width, height each).
void tank_canvas_begin(const std::int32_t* rects, std::int32_t count);
void tank_canvas_fill(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      std::uint32_t rgb);
void tank_canvas_draw_picture(std::int32_t picture, std::int32_t sourceX, std::int32_t sourceY,
                              std::int32_t width, std::int32_t height, std::int32_t x,
                              std::int32_t y);
// An arrow's glyph: a triangle pointing `direction` (0 left, 1 up, 2 right, 3 down) in the box.
void tank_canvas_arrow(std::int32_t x, std::int32_t y, std::int32_t size, std::int32_t direction,
                       std::uint32_t rgb);
void tank_canvas_end();

// A picture of RGBA pixels, kept by the page for copying; its number.
std::int32_t tank_picture_make(const std::uint8_t* rgba, std::int32_t width, std::int32_t height);
void tank_picture_free(std::int32_t picture);

// A periodic timer calling back `client` every period, to the clock; its number.
std::int32_t tank_timer_start(void* client, std::int32_t periodMs);
void tank_timer_stop(std::int32_t timer);
// One call back to `window` after `delayMs` (a held scroll bar arrow's repeat); replaces the last.
void tank_window_call_after(std::int32_t delayMs);
void tank_window_cancel_call();

void tank_error_box_show(const char* caption, const char* message);
// Closes every box and delivers no event from then on.
void tank_page_quit();
}
