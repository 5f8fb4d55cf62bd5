#include "dc_surface.h"

#include "dib_picture.h"

namespace widgets::win32 {

void DcSurface::fill(const game::Box& rect, components::Colour colour) {
    const RECT area{rect.Left, rect.Top, rect.Left + rect.Width, rect.Top + rect.Height};
    // The DC's own brush: no brush to make, select and delete for each colour.
    SetDCBrushColor(dc_, RGB(colour.r, colour.g, colour.b));
    FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void DcSurface::drawPicture(std::int32_t x, std::int32_t y,
                            const components::NativePicture& picture, const game::Box& source) {
    const HDC from = static_cast<const DibPicture&>(picture).dc();
    if (from == nullptr) {
        return;
    }
    BitBlt(dc_, x, y, source.Width, source.Height, from, source.Left, source.Top, SRCCOPY);
}

} // namespace widgets::win32
