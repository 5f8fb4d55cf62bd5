#pragma once

#include "components/widget_set.h"

#include <cstdint>
#include <span>

namespace widgets::web {

// The page's picture of a native picture: the page keeps its pixels, this keeps its number.
class CanvasPicture final : public components::NativePicture {
public:
    explicit CanvasPicture(const sprites::Picture& picture);
    ~CanvasPicture() override;

    std::int32_t id() const { return id_; }

private:
    std::int32_t id_;
};

// One repaint into the canvas, cut at the region from its making to its end.
class CanvasSurface final : public components::Surface {
public:
    explicit CanvasSurface(std::span<const game::Box> region);
    ~CanvasSurface();

    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    void fill(const game::Box& rect, components::Colour colour) override;
    void fillColour(const game::Box& rect, std::uint32_t rgb);
    void drawPicture(std::int32_t x, std::int32_t y, const components::NativePicture& picture,
                     const game::Box& source) override;
};

} // namespace widgets::web
