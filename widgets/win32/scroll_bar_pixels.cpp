#include "scroll_bar_pixels.h"

namespace widgets::win32 {

BarPixels barPixels(HWND window, int bar) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (GetScrollBarInfo(window, bar == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, &info) == FALSE) {
        return {};
    }
    return {info.rcScrollBar, info.xyThumbTop, info.xyThumbBottom, info.rgstate[0]};
}

void repaintBar(HWND window, const BarPixels& pixels) {
    if ((pixels.state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0) {
        return; // a bar that comes or goes changes the frame, which repaints itself
    }
    // The bar lies outside the client area, in the frame: RDW_FRAME reaches it there, and the
    // client area, which the rectangle does not meet, is left alone.
    RECT area = pixels.bar;
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
    RedrawWindow(window, &area, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

} // namespace widgets::win32
