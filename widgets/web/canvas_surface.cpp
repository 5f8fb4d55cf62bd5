/*
 * Turns the components' drawing calls into calls on the page's canvas. A picture's pixels cross to
 * the page once, and later draws name it by number. A surface has no fields of its own: its
 * constructor opens a repaint in the page and its destructor closes it, so drawing belongs within
 * its lifetime.
 */
#include "canvas_surface.h"

#include "page.h"

#include <vector>

namespace widgets::web {

namespace {

// Red 0x12, green 0x34 and blue 0x56 give 0x123456.
std::uint32_t packed(components::Colour colour) {
    return std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
}

} // namespace

CanvasPicture::CanvasPicture(const sprites::Picture& picture)
    : NativePicture({picture.width, picture.height}) {
    // Written in place: the start runs this before the browser has optimised any of it.
    std::vector<std::uint8_t> rgba(picture.pixels.size() * 4);
    std::uint8_t* out = rgba.data();
    for (const sprites::Rgb& pixel : picture.pixels) {
        *out++ = pixel.r;
        *out++ = pixel.g;
        *out++ = pixel.b;
        *out++ = 0xFF;
    }
    // The buffer dies with this constructor, so the page needs its own copy before the call
    // returns.
    id_ = tank_picture_make(rgba.data(), picture.width, picture.height);
}

CanvasPicture::~CanvasPicture() {
    tank_picture_free(id_);
}

CanvasSurface::CanvasSurface(std::span<const game::Box> region) {
    // Padding or a fifth field would misalign every box after the first.
    static_assert(sizeof(game::Box) == 4 * sizeof(std::int32_t));
    // The page reads the boxes as they lie in memory: four 32-bit numbers each.
    tank_canvas_begin(region.empty() ? nullptr : &region.front().Left,
                      static_cast<std::int32_t>(region.size()));
}

CanvasSurface::~CanvasSurface() {
    tank_canvas_end();
}

void CanvasSurface::fill(const game::Box& rect, components::Colour colour) {
    fillColour(rect, packed(colour));
}

void CanvasSurface::fillColour(const game::Box& rect, std::uint32_t rgb) {
    tank_canvas_fill(rect.Left, rect.Top, rect.Width, rect.Height, rgb);
}

void CanvasSurface::drawPicture(std::int32_t x, std::int32_t y,
                                const components::NativePicture& picture, const game::Box& source) {
    // Unchecked cast: the picture must be a CanvasPicture.
    const auto& onCanvas = static_cast<const CanvasPicture&>(picture);
    tank_canvas_draw_picture(onCanvas.id(), source.Left, source.Top, source.Width, source.Height, x,
                             y);
}

} // namespace widgets::web
