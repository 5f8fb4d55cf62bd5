#pragma once

#include "components/widget_set.h"

#include <windows.h>

#include <cstdint>
#include <optional>

namespace widgets::win32 {

// A bar's range as Win32 holds it. Win32 lets the position run from 0 to nMax - nPage + 1 (to
// nMax with no page), whereas the components' `maximum` is the largest position itself.
struct Win32Range {
    int nMax = 0;
    UINT nPage = 0;
    friend bool operator==(const Win32Range&, const Win32Range&) = default;
};

// The range that lets the position run exactly from 0 to bar.maximum, with a thumb for
// bar.page pixels. A range with nothing to scroll is one that Win32 hides the bar for.
Win32Range win32Range(const components::ScrollBar& bar);

// Where a request of the player's on a bar (the low word of WM_HSCROLL or WM_VSCROLL: SB_LINEUP,
// SB_PAGEDOWN, SB_THUMBPOSITION, SB_TOP, ...) moves the view from `position`, kept between 0 and
// bar.maximum; `thumb` is where the player let go of the thumb. None for requests that do not
// move the view: the view follows the thumb only when it is released, not while it is dragged.
std::optional<std::int32_t> scrollTarget(int request, std::int32_t position, std::int32_t thumb,
                                         const components::ScrollBar& bar);

// Where the wheel turned over a bar moves the view from `position`: `notches` whole notches
// (positive towards the bar's far end), each worth `linesPerNotch` of the bar's line steps, or a
// page with WHEEL_PAGESCROLL, as the player's mouse settings say; kept between 0 and bar.maximum.
std::int32_t wheelTarget(std::int32_t position, int notches, UINT linesPerNotch,
                         const components::ScrollBar& bar);

} // namespace widgets::win32
