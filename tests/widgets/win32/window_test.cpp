#include "window_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

namespace widgets::win32::testing {
namespace {

using components::Orientation;
using components::ScrollBar;
using components::ScrollBars;
using components::Size;

constexpr Orientation kHorizontal = Orientation::horizontal;
constexpr Orientation kVertical = Orientation::vertical;

ScrollBar shownBar(std::int32_t maximum, std::int32_t page) {
    return {true, maximum, page, 8};
}
ScrollBar hiddenBar(std::int32_t page) {
    return {false, 0, page, 8};
}

bool styled(HWND window, LONG_PTR style) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & style) != 0;
}

std::set<std::pair<int, int>> pixelsOf(const std::vector<game::Box>& boxes) {
    std::set<std::pair<int, int>> pixels;
    for (const game::Box& box : boxes) {
        for (int y = box.Top; y < box.Top + box.Height; ++y) {
            for (int x = box.Left; x < box.Left + box.Width; ++x) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

using Window = WindowTest;

// Guards the hidden start: no frame reaches the form before the window is shown (the form
// keeps its stored frame until then), and no bar is shown.
TEST_F(Window, StartsHiddenWithoutBarsAndReportsNoFrameUntilShown) {
    EXPECT_FALSE(window().visible());
    EXPECT_FALSE(styled(handle(), WS_HSCROLL));
    EXPECT_FALSE(styled(handle(), WS_VSCROLL));
    // A bar that comes and goes resizes the hidden window's client area.
    window().setScrollBars({shownBar(500, 600), shownBar(500, 400)});
    window().setScrollBars({hiddenBar(600), hiddenBar(400)});
    settle();
    EXPECT_GT(events_.clientResizes, 0);
    EXPECT_TRUE(events_.frames.empty());
    wchar_t title[8] = L"x";
    GetWindowTextW(handle(), title, 8);
    EXPECT_EQ(std::wstring(title), L"");
}

// Guards the restored show: the outer frame where the form asked, reported, and active.
TEST_F(Window, ShownRestoredStandsWhereTheFormAsked) {
    showRestored();
    EXPECT_TRUE(window().visible());
    EXPECT_FALSE(IsZoomed(handle()));
    ASSERT_FALSE(events_.frames.empty());
    EXPECT_EQ(events_.frames.back(), (game::Box{100, 80, 400, 300}));
    EXPECT_EQ(GetFocus(), handle());
}

// Guards the maximized show: the frame reported is the window's own, as GetWindowRect says.
TEST_F(Window, ShownMaximizedReportsTheMaximizedFrame) {
    native_->show({100, 80, 400, 300}, components::ShowState::maximized);
    settle();
    EXPECT_TRUE(IsZoomed(handle()));
    RECT outer{};
    GetWindowRect(handle(), &outer);
    ASSERT_FALSE(events_.frames.empty());
    EXPECT_EQ(events_.frames.back(), (game::Box{outer.left, outer.top, outer.right - outer.left,
                                                outer.bottom - outer.top}));
    EXPECT_NE(events_.frames.back(), (game::Box{100, 80, 400, 300}));
    // Minimized, it keeps the frame it comes back to.
    const game::Box maximized = events_.frames.back();
    ShowWindow(handle(), SW_MINIMIZE);
    settle();
    EXPECT_TRUE(IsIconic(handle()));
    EXPECT_EQ(events_.frames.back(), maximized);
    ShowWindow(handle(), SW_RESTORE);
    settle();
    EXPECT_EQ(events_.frames.back(), maximized);
    // Restoring brings back the frame the form asked for.
    ShowWindow(handle(), SW_RESTORE);
    settle();
    EXPECT_FALSE(IsZoomed(handle()));
    settle();
    EXPECT_EQ(events_.frames.back(), (game::Box{100, 80, 400, 300}));
}

// Guards a move to a monitor of another density: the frame takes the size Windows proposes (the
// window would otherwise look half or twice as large among the monitor's other windows), and the
// form hears of the new frame.
TEST_F(Window, ADensityChangeTakesTheProposedFrame) {
    showRestored();
    RECT proposed{150, 120, 150 + 500, 120 + 375};
    send(WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&proposed));
    settle();
    RECT outer{};
    GetWindowRect(handle(), &outer);
    EXPECT_TRUE(EqualRect(&outer, &proposed) != FALSE);
    ASSERT_FALSE(events_.frames.empty());
    EXPECT_EQ(events_.frames.back(), (game::Box{150, 120, 500, 375}));
    EXPECT_EQ(GetFocus(), handle());
}

// Guards the minimized start: the frame is the restored one, and the client area keeps the size
// it will have restored, so that the scroll bars are not worked out for a 0 x 0 area.
TEST_F(Window, ShownMinimizedKeepsTheRestoredFrameAndClientArea) {
    native_->show({100, 80, 400, 300}, components::ShowState::minimized);
    settle();
    EXPECT_TRUE(IsIconic(handle()));
    EXPECT_NE(GetActiveWindow(), handle());
    ASSERT_FALSE(events_.frames.empty());
    EXPECT_EQ(events_.frames.back(), (game::Box{100, 80, 400, 300}));
    const Size minimized = native_->clientRoom();
    ShowWindow(handle(), SW_RESTORE);
    settle();
    EXPECT_EQ(events_.frames.back(), (game::Box{100, 80, 400, 300}));
    EXPECT_EQ(minimized, native_->clientRoom());
    EXPECT_EQ(minimized, native_->clientSize());
    EXPECT_GT(minimized.Width, 300);
}

// Guards the bars' room: a shown bar takes its thickness from the client area and the form
// hears of it; the room without bars stays the same.
TEST_F(Window, ShownBarsTakeTheirThicknessFromTheClientArea) {
    showRestored();
    const Size room = native_->clientRoom();
    const Size bar = native_->scrollBarThickness();
    EXPECT_EQ(bar, (Size{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)}));
    EXPECT_EQ(native_->clientSize(), room);
    struct Case {
        const char* name;
        bool horizontal;
        bool vertical;
    };
    const Case cases[] = {
        {"horizontal", true, false},
        {"both", true, true},
        {"vertical", false, true},
        {"none", false, false},
    };
    for (const Case& c : cases) {
        const int resizes = events_.clientResizes;
        const ScrollBar horizontal =
            c.horizontal ? shownBar(500, room.Width) : hiddenBar(room.Width);
        const ScrollBar vertical = c.vertical ? shownBar(500, room.Height) : hiddenBar(room.Height);
        native_->setScrollBars({horizontal, vertical});
        EXPECT_EQ(styled(handle(), WS_HSCROLL), c.horizontal) << c.name;
        EXPECT_EQ(styled(handle(), WS_VSCROLL), c.vertical) << c.name;
        EXPECT_EQ(native_->clientRoom(), room) << c.name;
        EXPECT_EQ(native_->clientSize(), (Size{room.Width - (c.vertical ? bar.Width : 0),
                                               room.Height - (c.horizontal ? bar.Height : 0)}))
            << c.name;
        EXPECT_GT(events_.clientResizes, resizes) << c.name << ": the form was not told";
    }
}

// Guards the player's requests on the bars, both of them: each moves the view as far as the bar
// says, inside the range, and only a real move is reported.
TEST_F(Window, RequestsOnABarMoveTheViewInsideItsRange) {
    showRestored();
    const std::int32_t page = 200;
    native_->setScrollBars({shownBar(1000, page), shownBar(1000, page)});
    struct Step {
        const char* name;
        WORD request;
        std::optional<std::int32_t> reported;
    };
    const Step steps[] = {
        {"arrow on", SB_LINEDOWN, 8},
        {"page on", SB_PAGEDOWN, 208},
        {"thumb dragged", SB_THUMBTRACK, std::nullopt},
        {"end of the scroll", SB_ENDSCROLL, std::nullopt},
        {"arrow back", SB_LINEUP, 200},
        {"to the end", SB_BOTTOM, 1000},
        {"arrow on at the end", SB_LINEDOWN, std::nullopt},
        {"page back", SB_PAGEUP, 800},
        {"to the start", SB_TOP, 0},
        {"arrow back at the start", SB_LINEUP, std::nullopt},
        {"thumb released where it is", SB_THUMBPOSITION, std::nullopt},
    };
    for (const auto& [bar, message, which] : {std::tuple{kHorizontal, WM_HSCROLL, SB_HORZ},
                                              std::tuple{kVertical, WM_VSCROLL, SB_VERT}}) {
        for (const Step& step : steps) {
            events_.scrolls.clear();
            send(static_cast<UINT>(message), MAKEWPARAM(step.request, 0));
            const std::vector<Scroll> expected =
                step.reported ? std::vector<Scroll>{{bar, *step.reported}} : std::vector<Scroll>{};
            EXPECT_EQ(events_.scrolls, expected) << step.name;
            if (step.reported) {
                EXPECT_EQ(GetScrollPos(handle(), which), *step.reported) << step.name;
            }
        }
    }
}

// The middle of a shown bar, in screen coordinates, where the wheel is turned over it.
LPARAM middleOf(HWND window, LONG bar) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    GetScrollBarInfo(window, bar, &info);
    return MAKELPARAM((info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                      (info.rcScrollBar.top + info.rcScrollBar.bottom) / 2);
}

// Guards the wheel: over a bar it moves the view by the mouse settings' lines a notch (a fine
// wheel's turns add up to notches), within the range; over the playfield it does nothing.
TEST_F(Window, TheWheelOverABarMovesTheView) {
    showRestored();
    native_->setScrollBars({shownBar(1000, 200), shownBar(1000, 200)});
    UINT lines = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    UINT characters = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &characters, 0);
    ASSERT_GT(lines, 0u);
    ASSERT_GT(characters, 0u);
    const auto line = static_cast<std::int32_t>(lines) * 8;
    const auto tilt = static_cast<std::int32_t>(characters) * 8;
    RECT client{};
    GetClientRect(handle(), &client);
    POINT middle{client.right / 2, client.bottom / 2};
    ClientToScreen(handle(), &middle);
    const LPARAM overVertical = middleOf(handle(), static_cast<LONG>(OBJID_VSCROLL));
    const LPARAM overHorizontal = middleOf(handle(), static_cast<LONG>(OBJID_HSCROLL));
    struct Turn {
        const char* name;
        UINT message;
        int delta;
        LPARAM at;
        std::vector<Scroll> reported;
    };
    const Turn turns[] = {
        {"a notch towards the player over the vertical bar",
         WM_MOUSEWHEEL,
         -WHEEL_DELTA,
         overVertical,
         {{kVertical, line}}},
        {"half a notch", WM_MOUSEWHEEL, -WHEEL_DELTA / 2, overVertical, {}},
        {"the other half", WM_MOUSEWHEEL, -WHEEL_DELTA / 2, overVertical, {{kVertical, 2 * line}}},
        {"two notches away", WM_MOUSEWHEEL, 2 * WHEEL_DELTA, overVertical, {{kVertical, 0}}},
        {"a notch away at the start", WM_MOUSEWHEEL, WHEEL_DELTA, overVertical, {}},
        {"over the horizontal bar",
         WM_MOUSEWHEEL,
         -WHEEL_DELTA,
         overHorizontal,
         {{kHorizontal, line}}},
        {"tilted right over the horizontal bar",
         WM_MOUSEHWHEEL,
         WHEEL_DELTA,
         overHorizontal,
         {{kHorizontal, line + tilt}}},
        {"over the playfield", WM_MOUSEWHEEL, -WHEEL_DELTA, MAKELPARAM(middle.x, middle.y), {}},
    };
    for (const Turn& turn : turns) {
        events_.scrolls.clear();
        send(turn.message, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(turn.delta))),
             turn.at);
        EXPECT_EQ(events_.scrolls, turn.reported) << turn.name;
    }
    // Far past the end, the view stops there.
    events_.scrolls.clear();
    for (int notch = 0; notch < 1000 / line + 2; ++notch) {
        send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), overVertical);
    }
    ASSERT_FALSE(events_.scrolls.empty());
    EXPECT_EQ(events_.scrolls.back(), (Scroll{kVertical, 1000}));
    EXPECT_EQ(GetScrollPos(handle(), SB_VERT), 1000);
}

// Guards the far end: the thumb reaches exactly the components' maximum, whatever the page.
TEST_F(Window, TheBarsFarEndIsTheComponentsMaximum) {
    showRestored();
    const std::pair<std::int32_t, std::int32_t> ranges[] = {
        {1, 0}, {1, 1}, {37, 400}, {5000, 383}, {2'000'000'000, 383}, {2'147'483'647, 383}};
    for (const auto& [maximum, page] : ranges) {
        native_->setScrollBars({shownBar(maximum, page), hiddenBar(300)});
        events_.scrolls.clear();
        send(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
        EXPECT_EQ(events_.scrolls, (std::vector<Scroll>{{kHorizontal, maximum}}))
            << maximum << " with a page of " << page;
        send(WM_HSCROLL, MAKEWPARAM(SB_TOP, 0));
    }
}

// Guards a range that shrinks below the position: the position is pulled back at once and the
// form hears of it from inside setScrollBars; a hidden bar means position 0.
TEST_F(Window, AShrinkingRangePullsThePositionBack) {
    showRestored();
    native_->setScrollBars({shownBar(1000, 300), hiddenBar(250)});
    send(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
    events_.scrolls.clear();
    native_->setScrollBars({shownBar(600, 300), hiddenBar(250)});
    EXPECT_EQ(events_.scrolls, (std::vector<Scroll>{{kHorizontal, 600}}));
    native_->setScrollBars({shownBar(800, 300), hiddenBar(250)});
    EXPECT_EQ(events_.scrolls.size(), 1u) << "a growing range moved the view";
    native_->setScrollBars({hiddenBar(300), hiddenBar(250)});
    EXPECT_EQ(events_.scrolls, (std::vector<Scroll>{{kHorizontal, 600}, {kHorizontal, 0}}));
    EXPECT_FALSE(styled(handle(), WS_HSCROLL));
}

// Guards the characters: one call per WM_CHAR, Tab only with Ctrl, WM_SYSCHAR (Alt) never.
TEST_F(Window, CharactersReachTheFormAsTheGameExpects) {
    showRestored();
    struct Case {
        const char* name;
        UINT message;
        WPARAM unit;
        bool control;
        std::string expected;
    };
    const Case cases[] = {
        {"w", WM_CHAR, 'w', false, "w"},           {"space", WM_CHAR, ' ', false, " "},
        {"Enter", WM_CHAR, '\r', false, "\r"},     {"Escape", WM_CHAR, 0x1B, false, "\x1b"},
        {"Ctrl+W", WM_CHAR, 0x17, true, "\x17"},   {"Tab", WM_CHAR, '\t', false, ""},
        {"Ctrl+Tab", WM_CHAR, '\t', true, "\t"},   {"zhe", WM_CHAR, 0x436, false, "?"},
        {"e acute", WM_CHAR, 0xE9, false, "\xe9"}, {"Alt+W", WM_SYSCHAR, 'w', false, ""},
    };
    for (const Case& c : cases) {
        std::array<BYTE, 256> keys{};
        GetKeyboardState(keys.data());
        keys[VK_CONTROL] = c.control ? 0x80 : 0;
        SetKeyboardState(keys.data());
        events_.typed.clear();
        send(c.message, c.unit, 1);
        EXPECT_EQ(events_.typed, c.expected) << c.name;
    }
    std::array<BYTE, 256> keys{};
    GetKeyboardState(keys.data());
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys.data());
}

// Guards the close: the form is told, and the window stays until the components destroy it.
TEST_F(Window, ClosingTellsTheFormAndLeavesTheWindowToIt) {
    showRestored();
    send(WM_CLOSE);
    EXPECT_EQ(events_.closes, 1);
    EXPECT_TRUE(IsWindow(handle()));
}

// Guards the repaint: exactly the damaged rectangles reach the form, and nothing else.
TEST_F(Window, ARepaintHandsTheFormExactlyTheDamagedRegion) {
    showRestored();
    events_.paints.clear();
    native_->invalidate({10, 20, 30, 40});
    native_->invalidate({100, 100, 17, 9});
    native_->invalidate({105, 100, 17, 9});
    UpdateWindow(handle());
    ASSERT_EQ(events_.paints.size(), 1u);
    std::vector<game::Box> expected{{10, 20, 30, 40}, {100, 100, 22, 9}};
    EXPECT_EQ(pixelsOf(events_.paints.back()), pixelsOf(expected));
    UpdateWindow(handle());
    EXPECT_EQ(events_.paints.size(), 1u) << "a repaint without damage";
    native_->invalidateAll();
    UpdateWindow(handle());
    ASSERT_EQ(events_.paints.size(), 2u);
    const Size client = native_->clientSize();
    EXPECT_EQ(pixelsOf(events_.paints.back()), pixelsOf({{0, 0, client.Width, client.Height}}));
}

// Guards the content's scroll: what comes into view is damaged, and only that.
TEST_F(Window, ScrollingTheContentDamagesWhatComesIntoView) {
    showRestored();
    const Size client = native_->clientSize();
    struct Case {
        const char* name;
        std::int32_t dx;
        std::int32_t dy;
        game::Box uncovered;
    };
    const Case cases[] = {
        {"left", -8, 0, {client.Width - 8, 0, 8, client.Height}},
        {"right", 8, 0, {0, 0, 8, client.Height}},
        {"up", 0, -8, {0, client.Height - 8, client.Width, 8}},
        {"down", 0, 30, {0, 0, client.Width, 30}},
    };
    for (const Case& c : cases) {
        events_.paints.clear();
        native_->scrollContent(c.dx, c.dy);
        UpdateWindow(handle());
        ASSERT_EQ(events_.paints.size(), 1u) << c.name;
        EXPECT_EQ(pixelsOf(events_.paints.back()), pixelsOf({c.uncovered})) << c.name;
    }
}

// Guards the window under an error box: it takes no key and no click meanwhile, but stays
// enabled, because Wine drops the window manager's close request for a disabled window.
TEST_F(Window, UnderAnErrorBoxTakesNoInputButCanBeClosed) {
    showRestored();
    window().errorBoxOpening();
    EnableWindow(handle(), FALSE); // as the box does to its owner
    settle();
    EXPECT_TRUE(IsWindowEnabled(handle()));
    send(WM_CHAR, 'w', 1);
    EXPECT_EQ(events_.typed, "");
    EXPECT_EQ(send(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATEANDEAT);
    EXPECT_EQ(send(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN)),
              MA_NOACTIVATEANDEAT);
    EXPECT_EQ(send(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLOSE, WM_LBUTTONDOWN)), MA_NOACTIVATE);
    window().errorBoxClosed();
    send(WM_CHAR, 'w', 1);
    EXPECT_EQ(events_.typed, "w");
    EXPECT_EQ(send(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_ACTIVATE);
}

} // namespace
} // namespace widgets::win32::testing
