#include "window_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace widgets::win32::testing {
namespace {

using components::ScrollBar;

ScrollBar shownBar(std::int32_t maximum, std::int32_t page) {
    return {true, maximum, page, 8};
}
ScrollBar hiddenBar(std::int32_t page) {
    return {false, 0, page, 8};
}

// The pixels of the window's horizontal bar as they are on the screen.
std::vector<std::uint32_t> barOnScreen(HWND window) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    GetScrollBarInfo(window, OBJID_HSCROLL, &info);
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = info.rcScrollBar.right - info.rcScrollBar.left;
    const int height = info.rcScrollBar.bottom - info.rcScrollBar.top;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC copy = CreateCompatibleDC(nullptr);
    const HGDIOBJ before = SelectObject(copy, bitmap);
    const HDC screen = GetWindowDC(window);
    BitBlt(copy, 0, 0, width, height, screen, info.rcScrollBar.left - frame.left,
           info.rcScrollBar.top - frame.top, SRCCOPY);
    ReleaseDC(window, screen);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + std::size_t(width) * std::size_t(height));
    SelectObject(copy, before);
    DeleteDC(copy);
    DeleteObject(bitmap);
    return pixels;
}

using BarRepaint = WindowTest;

// Guards the bar's repaints while its range changes tick by tick (a shell past the window's edge):
// after every new range, whether or not it moves the thumb, the bar shows exactly what a whole
// repaint of it shows.
TEST_F(BarRepaint, EveryNewRangeLeavesTheBarAsAWholeRepaintDrawsIt) {
    showRestored();
    const std::int32_t page = native_->clientRoom().Width;
    native_->setScrollBars({shownBar(1000, page), hiddenBar(200)});
    settle();
    struct Step {
        const char* name;
        std::int32_t maximum;
    };
    const Step steps[] = {
        {"a range twice as long: a shorter thumb", 2000},
        {"a range far longer: the shortest thumb", 1'000'000},
        {"one more: the thumb stays", 1'000'001},
        {"a short range again: a long thumb", 100},
        {"half as long: a longer thumb", 50},
    };
    for (const Step& step : steps) {
        native_->setScrollBars({shownBar(step.maximum, page), hiddenBar(200)});
        settle();
        const std::vector<std::uint32_t> shown = barOnScreen(handle());
        RedrawWindow(handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(shown == barOnScreen(handle())) << step.name << ": the bar shows stale pixels";
    }
}

} // namespace
} // namespace widgets::win32::testing
