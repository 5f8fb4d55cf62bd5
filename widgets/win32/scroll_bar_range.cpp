#include "scroll_bar_range.h"

#include <algorithm>
#include <limits>

namespace widgets::win32 {

Win32Range win32Range(const components::ScrollBar& bar) {
    const std::int64_t maximum = std::max(bar.maximum, 0);
    const std::int64_t page = std::max(bar.page, 0);
    const std::int64_t nMax = std::min<std::int64_t>(maximum + std::max<std::int64_t>(page - 1, 0),
                                                     std::numeric_limits<int>::max());
    // Where nMax cannot grow by the whole page, the thumb is made shorter instead, so that the
    // far end of the bar is still the components' maximum.
    const std::int64_t nPage = page == 0 ? 0 : nMax - maximum + 1;
    return {static_cast<int>(nMax), static_cast<UINT>(nPage)};
}

std::optional<std::int32_t> scrollTarget(int request, std::int32_t position, std::int32_t thumb,
                                         const components::ScrollBar& bar) {
    std::int64_t target = position;
    switch (request) {
    case SB_LINEUP:
        target -= bar.line;
        break;
    case SB_LINEDOWN:
        target += bar.line;
        break;
    case SB_PAGEUP:
        target -= bar.page;
        break;
    case SB_PAGEDOWN:
        target += bar.page;
        break;
    case SB_THUMBPOSITION:
        target = thumb;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = bar.maximum;
        break;
    default: // SB_THUMBTRACK, SB_ENDSCROLL
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, std::max(bar.maximum, 0)));
}

std::int32_t wheelTarget(std::int32_t position, int notches, UINT linesPerNotch,
                         const components::ScrollBar& bar) {
    const std::int64_t step = linesPerNotch == WHEEL_PAGESCROLL
                                  ? std::int64_t{bar.page}
                                  : std::int64_t{linesPerNotch} * bar.line;
    const std::int64_t target = position + std::int64_t{notches} * step;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, std::max(bar.maximum, 0)));
}

} // namespace widgets::win32
