#pragma once

#include "components/widget_set.h"

#include <windows.h>

namespace widgets::win32 {

// Draws one repaint through a DC that is already cut at the damaged region (BeginPaint's).
class DcSurface final : public components::Surface {
public:
    explicit DcSurface(HDC dc) : dc_(dc) {}

    void fill(const game::Box& rect, components::Colour colour) override;
    // The picture must be a DibPicture.
    void drawPicture(std::int32_t x, std::int32_t y, const components::NativePicture& picture,
                     const game::Box& source) override;

private:
    HDC dc_;
};

} // namespace widgets::win32
