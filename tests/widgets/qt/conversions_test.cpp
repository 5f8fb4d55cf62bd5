/*
 * Pins down three small conversions with tables of inputs and results: a key press into the
 * characters the game receives, a program path into the application's title, and fonts and boxes
 * into their sizes at another density. The functions are called directly with plain values, so no
 * window is shown. The density checks go from mulDiv's rounding to font heights, text heights and
 * finally boxes scaled by a ratio of two text heights.
 */
#include "components/application_title.h"
#include "components/density.h"
#include "widgets/qt/key_characters.h"

#include <gtest/gtest.h>

namespace widgets::qt {
namespace {

using components::applicationTitle;
using components::mulDiv;
using components::scaleBox;
using components::scaledFontHeight;
using components::textHeightOfZero;

// Guards the key translation: what reaches the game, Tab and Alt excluded, Latin-1 kept.
TEST(KeyCharacters, EachKeyGivesWhatTheGameExpects) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::string expected;
    };
    // Text normally decides: Caps Lock reports Key_W with no modifier, yet gives "W". Ctrl with a
    // letter but no text falls back on the key, A giving 1 and Z giving 26. Tab, Delete and Alt
    // combinations yield nothing even though they carry text, and a character outside Latin-1
    // becomes "?".
    const Case cases[] = {
        {"w", Qt::Key_W, Qt::NoModifier, "w", "w"},
        {"Shift+W", Qt::Key_W, Qt::ShiftModifier, "W", "W"},
        {"Caps Lock w", Qt::Key_W, Qt::NoModifier, "W", "W"},
        {"space", Qt::Key_Space, Qt::NoModifier, " ", " "},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "\r"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", "\b"},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, "\x17", "\x17"},
        {"Ctrl+A without text", Qt::Key_A, Qt::ControlModifier, "", "\x01"},
        {"Ctrl+Z without text", Qt::Key_Z, Qt::ControlModifier, "", "\x1a"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", ""},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", ""},
        {"Alt+W", Qt::Key_W, Qt::AltModifier, "w", ""},
        {"Alt+Shift+W", Qt::Key_W, Qt::AltModifier | Qt::ShiftModifier, "W", ""},
        {"Left", Qt::Key_Left, Qt::NoModifier, "", ""},
        {"F1", Qt::Key_F1, Qt::NoModifier, "", ""},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", ""},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", ""},
        {"e acute", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xe9)), "\xe9"},
        {"zhe", 0x416, Qt::NoModifier, QString(QChar(0x436)), "?"},
        {"two characters", Qt::Key_unknown, Qt::NoModifier, "ab", "ab"},
        {"digit", Qt::Key_5, Qt::NoModifier, "5", "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(charactersFor(c.key, c.modifiers, c.text), c.expected) << c.name;
    }
}

// Guards the application's title, which names the window class and captions the error box.
TEST(ApplicationTitle, FollowsTheProgramFilesName) {
    // The folder is removed first, so the dot in "dir.d/game" does not cut the name. The name then
    // ends at its first dot, and letters after the first become lower case while the first keeps
    // its case.
    const std::pair<const char*, const char*> cases[] = {
        {"tank", "tank"},
        {"/usr/games/tank", "tank"},
        {"./TANK.exe", "Tank"},
        {"/opt/TaNk.x.y", "Tank"},
        {"dir.d/game", "game"},
        {"", ""},
        {"/", ""},
        {".hidden", ""},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(applicationTitle(path), title) << path;
    }
}

// Guards the density arithmetic: rounding as the system did it, the font near 96 unchanged.
TEST(Density, FontAndBoxesScaleByTheMeasuredHeight) {
    EXPECT_EQ(mulDiv(-11, 120, 96), -14);
    EXPECT_EQ(mulDiv(5, 3, 2), 8); // halves away from zero
    EXPECT_EQ(mulDiv(-5, 3, 2), -8);
    // 103 is near enough to 96 to keep -11, although -11 * 103 / 96 is -11.8; at 104 the scaling
    // sets in and -11.92 rounds to -12.
    const std::pair<std::int32_t, std::int32_t> fonts[] = {{96, -11},  {95, -11},  {103, -11},
                                                           {94, -11},  {104, -12}, {120, -14},
                                                           {144, -17}, {192, -22}};
    for (const auto& [density, height] : fonts) {
        EXPECT_EQ(scaledFontHeight(-11, 96, density), height) << density;
    }
    EXPECT_EQ(textHeightOfZero(-11), 13);
    EXPECT_EQ(textHeightOfZero(-14), 16);
    // Edges are scaled and rounded, and the size is their difference. Left 8 * 16 / 13 gives 10
    // and right 49 * 16 / 13 gives 60, so the width is 50; in the next box 315 and 366 give 51
    // from the same 41.
    EXPECT_EQ(scaleBox({8, 56, 41, 41}, 16, 13), (game::Box{10, 69, 50, 50}));
    EXPECT_EQ(scaleBox({256, 80, 41, 41}, 16, 13), (game::Box{315, 98, 51, 51}));
    EXPECT_EQ(scaleBox({8, 56, 41, 41}, 13, 13), (game::Box{8, 56, 41, 41}));
    // Far edges beyond 32 bits are computed in 64 and stored clamped.
    EXPECT_EQ(scaleBox({2147483600, 0, 41, 1}, 13, 13).Left, 2147483600);
}

} // namespace
} // namespace widgets::qt
