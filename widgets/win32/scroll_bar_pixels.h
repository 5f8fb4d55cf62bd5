#pragma once

#include <windows.h>

namespace widgets::win32 {

// What one of a window's own scroll bars shows, as the system lays it out: where the bar stands
// (screen coordinates), whether it is shown, and its thumb's ends (pixels from the bar's start).
// Between two range settings with the same pixels, the bar looks the same.
struct BarPixels {
    RECT bar{};
    int thumbStart = 0;
    int thumbEnd = 0;
    DWORD state = 0;
    friend bool operator==(const BarPixels& a, const BarPixels& b) {
        return EqualRect(&a.bar, &b.bar) != FALSE && a.thumbStart == b.thumbStart &&
               a.thumbEnd == b.thumbEnd && a.state == b.state;
    }
};

// `bar` is SB_HORZ or SB_VERT.
BarPixels barPixels(HWND window, int bar);

// Has the system repaint the bar, with the window's next paint: nothing of the client area.
void repaintBar(HWND window, const BarPixels& pixels);

} // namespace widgets::win32
