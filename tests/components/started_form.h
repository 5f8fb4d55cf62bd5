#pragma once

#include "recording_widget_set.h"

#include "components/tapplication.h"
#include "components/tform1.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace components::testing {

// The main window made by the application from the stored layout, as the program makes it, on a
// recording widget set whose client area is 1280 x 781 with bars 17 pixels thick. It is not
// shown, and its window has not reported a frame: its Top is the stored 117.
struct StartedForm {
    explicit StartedForm(std::int32_t pixelsPerInch = 96);
    ~StartedForm();

    StartedForm(const StartedForm&) = delete;
    StartedForm& operator=(const StartedForm&) = delete;

    RecordingWidgetSet widgets;
    TApplication application;

    TForm1& form() { return *Form1; }
    game::Playfield& playfield() { return Form1->playfield; }
    RecordingWindow& window() { return *widgets.window(); }
    const NativePicture& pictureOf(game::SpriteName name);

    void type(std::string_view keys) { window().type(keys); }
    // Fires the one running timer.
    void tick();
    // Turns right and fires; the shell flies until one more step would take its box past the
    // right edge of the client area.
    void flyRightToTheEdge();

    // Every sprite's Left, or Top, in stored order.
    std::array<std::int32_t, 8> lefts();
    std::array<std::int32_t, 8> tops();
};

// The bars' values as AutoScroll sets them: an arrow moves the view by 8 pixels.
inline ScrollBar shownBar(std::int32_t maximum, std::int32_t page) {
    return {true, maximum, page, 8};
}
inline ScrollBar hiddenBar(std::int32_t page) {
    return {false, 0, page, 8};
}

} // namespace components::testing
