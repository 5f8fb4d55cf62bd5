#include "widgets/win32/key_characters.h"
#include "widgets/win32/launch_request.h"
#include "widgets/win32/scroll_bar_range.h"
#include "widgets/win32/text_conversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace widgets::win32 {
namespace {

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

// Guards the character translation: Tab only with Ctrl, Latin-1 as it is, the rest "?".
TEST(KeyCharacters, EachCodeUnitGivesWhatTheGameExpects) {
    struct Case {
        const char* name;
        char16_t unit;
        bool control;
        std::optional<char> expected;
    };
    const Case cases[] = {
        {"w", u'w', false, 'w'},
        {"Shift+W", u'W', false, 'W'},
        {"space", u' ', false, ' '},
        {"Enter", u'\r', false, '\r'},
        {"Escape", 0x1B, false, '\x1b'},
        {"Backspace", 0x08, false, '\b'},
        {"Ctrl+W", 0x17, true, '\x17'},
        {"Tab", u'\t', false, std::nullopt},
        {"Ctrl+Tab", u'\t', true, '\t'},
        {"e acute", 0xE9, false, '\xe9'},
        {"y diaeresis, the last of Latin-1", 0xFF, false, '\xff'},
        {"the first beyond Latin-1", 0x100, false, '?'},
        {"zhe", 0x436, false, '?'},
        {"half of a surrogate pair", 0xD83D, false, '?'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterFor(c.unit, c.control), c.expected) << c.name;
    }
}

// Guards the translation of the components' bar into Win32's: the position must run from 0 to
// exactly the components' maximum, whatever the page, up to the largest 32-bit value.
TEST(ScrollBarRange, PositionsRunExactlyToTheMaximum) {
    struct Case {
        const char* name;
        components::ScrollBar bar;
        Win32Range expected;
    };
    const Case cases[] = {
        {"no page", {true, 500, 0, 8}, {500, 0}},
        {"a page of one pixel", {true, 500, 1, 8}, {500, 1}},
        {"a page as wide as the window", {true, 2000, 1263, 8}, {3262, 1263}},
        {"hidden, nothing to scroll", {false, 0, 1280, 8}, {1279, 1280}},
        {"near the largest value", {true, kLargest - 100, 1263, 8}, {kLargest, 101}},
        {"the largest value", {true, kLargest, 1263, 8}, {kLargest, 1}},
        {"a negative maximum counts as 0", {true, -5, 100, 8}, {99, 100}},
    };
    for (const Case& c : cases) {
        const Win32Range range = win32Range(c.bar);
        EXPECT_EQ(range, c.expected) << c.name;
        // Win32's own rule for the largest position.
        const std::int64_t largest =
            std::int64_t{range.nMax} - std::max<std::int64_t>(std::int64_t{range.nPage} - 1, 0);
        EXPECT_EQ(largest, std::max(c.bar.maximum, 0)) << c.name;
    }
}

// Guards the player's requests on a bar: arrows by the line, clicks beside the thumb by the page,
// the thumb only on release, the ends, and every result kept inside the range.
TEST(ScrollBarRange, EachRequestMovesTheViewAsTheBarSays) {
    const components::ScrollBar bar{true, 1000, 300, 8};
    const components::ScrollBar largest{true, kLargest, 300, 8};
    struct Case {
        const char* name;
        int request;
        std::int32_t position;
        std::int32_t thumb;
        components::ScrollBar bar;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {"arrow back", SB_LINEUP, 100, 0, bar, 92},
        {"arrow on", SB_LINEDOWN, 100, 0, bar, 108},
        {"arrow back at the start", SB_LINEUP, 0, 0, bar, 0},
        {"arrow back near the start", SB_LINEUP, 5, 0, bar, 0},
        {"arrow on near the end", SB_LINEDOWN, 996, 0, bar, 1000},
        {"page back", SB_PAGEUP, 400, 0, bar, 100},
        {"page back past the start", SB_PAGEUP, 100, 0, bar, 0},
        {"page on", SB_PAGEDOWN, 100, 0, bar, 400},
        {"page on past the end", SB_PAGEDOWN, 800, 0, bar, 1000},
        {"thumb released", SB_THUMBPOSITION, 100, 640, bar, 640},
        {"thumb released beyond 16 bits", SB_THUMBPOSITION, 0, 70000, largest, 70000},
        {"thumb dragged", SB_THUMBTRACK, 100, 640, bar, std::nullopt},
        {"end of the scroll", SB_ENDSCROLL, 100, 0, bar, std::nullopt},
        {"to the start", SB_TOP, 700, 0, bar, 0},
        {"to the end", SB_BOTTOM, 7, 0, bar, 1000},
        {"arrow on at the largest value", SB_LINEDOWN, kLargest - 4, 0, largest, kLargest},
        {"page on at the largest value", SB_PAGEDOWN, kLargest - 4, 0, largest, kLargest},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scrollTarget(c.request, c.position, c.thumb, c.bar), c.expected) << c.name;
    }
}

// Guards the wheel's steps: lines of the bar's arrow step, a page when the mouse settings ask for
// pages, never past either end, even at the largest values.
TEST(ScrollBarRange, WheelNotchesMoveTheViewByTheMouseSettings) {
    const components::ScrollBar bar{true, 1000, 300, 8};
    const components::ScrollBar largest{true, kLargest, 300, 8};
    struct Case {
        const char* name;
        std::int32_t position;
        int notches;
        UINT lines;
        components::ScrollBar bar;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"a notch on, three lines", 100, 1, 3, bar, 124},
        {"two notches back, three lines", 100, -2, 3, bar, 52},
        {"a notch on, a page", 100, 1, WHEEL_PAGESCROLL, bar, 400},
        {"back past the start", 10, -1, 3, bar, 0},
        {"on past the end", 990, 1, 3, bar, 1000},
        {"many notches at the largest value", kLargest - 4, 1000, 100, largest, kLargest},
        {"many pages back from the largest value", kLargest, -10000000, WHEEL_PAGESCROLL, largest,
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wheelTarget(c.position, c.notches, c.lines, c.bar), c.expected) << c.name;
    }
}

// Guards the minimized start: only a launcher's minimized show command, or -iconic.
TEST(LaunchRequest, OnlyAMinimizedShowCommandOrIconicStartsMinimized) {
    const std::string_view none[] = {"tank"};
    const std::string_view iconic[] = {"-iconic"};
    const std::string_view other[] = {"--iconic", "iconic", "-Iconic"};
    struct Case {
        const char* name;
        LaunchRequest request;
        bool expected;
    };
    const Case cases[] = {
        {"no request", {0, SW_SHOWMINNOACTIVE, {}}, false},
        {"minimized without activation", {STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE, {}}, true},
        {"minimized", {STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED, {}}, true},
        {"minimize", {STARTF_USESHOWWINDOW, SW_MINIMIZE, {}}, true},
        {"force minimize", {STARTF_USESHOWWINDOW, SW_FORCEMINIMIZE, {}}, true},
        {"normal", {STARTF_USESHOWWINDOW, SW_SHOWNORMAL, {}}, false},
        {"maximized", {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, {}}, false},
        {"default", {STARTF_USESHOWWINDOW, SW_SHOWDEFAULT, {}}, false},
        {"no activation", {STARTF_USESHOWWINDOW, SW_SHOWNOACTIVATE, {}}, false},
        {"an argument", {0, 0, none}, false},
        {"-iconic", {0, 0, iconic}, true},
        {"-iconic with a normal show", {STARTF_USESHOWWINDOW, SW_SHOWNORMAL, iconic}, true},
        {"near misses of -iconic", {0, 0, other}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asksMinimized(c.request), c.expected) << c.name;
    }
}

// Guards the text of the error box and the program's path: UTF-8 to UTF-16 and back.
TEST(TextConversion, KeepsEveryCharacterBothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        std::wstring utf16;
    };
    const Case cases[] = {
        {"empty", "", L""},
        {"ASCII", "Not enough timers available", L"Not enough timers available"},
        {"Latin-1", "C:\\Spiele\\Panzerm\xc3\xa4nner.exe", L"C:\\Spiele\\Panzerm\u00e4nner.exe"},
        {"beyond Latin-1", "\xd1\x82\xd0\xb5\xd0\xbd\xd0\xba", L"\u0442\u0435\u043d\u043a"},
        {"beyond 16 bits", "\xf0\x9f\x9a\x80", L"\xd83d\xde80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.name;
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.name;
    }
    EXPECT_EQ(toUtf16("a\xff"
                      "b"),
              L"a\xfffd"
              L"b");
}

} // namespace
} // namespace widgets::win32
