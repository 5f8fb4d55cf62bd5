#include "window_fixture.h"

#include "components/tapplication.h"
#include "components/tform1.h"
#include "game/stored_playfield.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace widgets::win32::testing {
namespace {

using game::Direction;

char programName[] = "C:\\Games\\tank.exe";
char* arguments[] = {programName, nullptr};

// The main window made from the stored layout by the application on the Win32 widget set, as the
// program makes it, and shown maximized.
class ShownForm : public ::testing::Test {
protected:
    ShownForm() : application_(widgets_, programName) {
        if (!application_.CreateForm(components::Form1)) {
            throw std::runtime_error("the stored layout could not be read");
        }
        components::Form1->Show(false);
        settle();
    }
    ~ShownForm() override { components::Form1 = nullptr; }

    components::TForm1& form() { return *components::Form1; }
    game::Playfield& playfield() { return form().playfield; }
    HWND handle() { return static_cast<Win32Window&>(form().nativeWindow()).handle(); }
    void type(std::string_view keys) {
        for (const char key : keys) {
            SendMessageW(handle(), WM_CHAR, static_cast<unsigned char>(key), 1);
        }
        settle();
    }
    std::array<std::int32_t, 8> lefts() {
        std::array<std::int32_t, 8> result{};
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i] = playfield().sprite(game::kStoredSprites[i].name).Left();
        }
        return result;
    }
    RECT outer() {
        RECT rect{};
        GetWindowRect(handle(), &rect);
        return rect;
    }

    Win32WidgetSet widgets_{1, arguments};
    components::TApplication application_;
};

// Guards the start: maximized, the form's Top the maximized frame's, its title as the window
// class's name, and the keys reaching the game.
TEST_F(ShownForm, StartsMaximizedAndTakesKeys) {
    EXPECT_TRUE(IsZoomed(handle()));
    EXPECT_EQ(form().Top(), outer().top);
    EXPECT_EQ(form().Left(), outer().left);
    std::array<wchar_t, 16> className{};
    GetClassNameW(handle(), className.data(), static_cast<int>(className.size()));
    EXPECT_EQ(std::wstring(className.data()), L"tank");
    const std::int32_t left = playfield().tan1.Left();
    type("d");
    EXPECT_EQ(playfield().tan1.Left(), left + 8);
    EXPECT_TRUE(playfield().tan4.Visible());
}

// Guards the screen's density reaching the layout: at the tests' 120 pixels per inch the boxes
// are scaled as the stored font's text height there says.
TEST_F(ShownForm, ScalesTheLayoutForTheScreensDensity) {
    EXPECT_EQ(playfield().tan1.bounds(), (game::Box{10, 69, 50, 50}));
    EXPECT_EQ(playfield().tan4.bounds(), (game::Box{315, 98, 51, 51}));
}

// Guards the restored window's Top, which the shot up compares with: the stored 117 once the
// player restores the window, and a shot up from the start then stays where it was placed.
TEST_F(ShownForm, RestoredItsTopIsTheStoredOneAndAShotUpStaysPut) {
    ShowWindow(handle(), SW_RESTORE);
    settle();
    EXPECT_EQ(form().Top(), 117);
    EXPECT_EQ(form().Left(), 197);
    EXPECT_EQ(form().Width(), 696);
    EXPECT_EQ(form().Height(), 480);
    type(" ");
    EXPECT_FALSE(form().timer(Direction::up).Enabled());
    ShowWindow(handle(), SW_MAXIMIZE);
    settle();
    EXPECT_EQ(form().Top(), outer().top);
    type(" ");
    EXPECT_TRUE(form().timer(Direction::up).Enabled());
}

// Guards the automatic bar on a real window: it comes when the shell passes the right edge, its
// far end is the shell's right edge, and its arrow shifts every sprite by 8 pixels.
TEST_F(ShownForm, AShellPastTheRightEdgeBringsUpTheBar) {
    type("d ");
    ASSERT_TRUE(settleUntil([this] {
        return (GetWindowLongPtrW(handle(), GWL_STYLE) & WS_HSCROLL) != 0;
    })) << "no bar came";
    // A few ticks more, so that the range holds more than one arrow's step.
    const std::int32_t passed = playfield().bu4.Left();
    ASSERT_TRUE(settleUntil([&] { return playfield().bu4.Left() >= passed + 50; }));
    playfield().timer(Direction::right).setEnabled(false);
    settle();
    RECT client{};
    GetClientRect(handle(), &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(handle(), SB_HORZ, &info);
    const game::Sprite& shell = playfield().bu4;
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1,
              shell.Left() + shell.Width() - client.right);
    EXPECT_EQ(static_cast<int>(info.nPage), client.right);
    EXPECT_EQ(info.nPos, 0);
    const auto before = lefts();
    SendMessageW(handle(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    settle();
    const auto after = lefts();
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i], before[i] - 8) << game::kStoredSprites[i].text;
    }
    EXPECT_EQ(GetScrollPos(handle(), SB_HORZ), 8);
}

} // namespace
} // namespace widgets::win32::testing
