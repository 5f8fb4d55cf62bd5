#include "started_form.h"

#include "sprites/stored_picture_reader.h"
#include "sprites/stored_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace components::testing {
namespace {

using game::Box;

constexpr const char* kProgram = "/usr/games/TANK.EXE";

// Guards the order of the start: Form1 is valid and nothing is shown while the layout is read,
// every box is added in stored order, FormCreate runs once all of it is read (the seven boxes it
// hides are damaged last), and no timer runs.
TEST(Start, Form1IsSetWhileTheLayoutIsReadAndFormCreateRunsAfterIt) {
    Form1 = nullptr;
    RecordingWidgetSet widgets;
    std::vector<TForm1*> form1WhilePictureMade;
    bool shownWhileRead = false;
    widgets.whenPictureMade = [&] {
        form1WhilePictureMade.push_back(Form1);
        shownWhileRead = shownWhileRead || widgets.window()->visible();
    };
    TApplication application(widgets, kProgram);
    ASSERT_TRUE(application.CreateForm(Form1));
    ASSERT_NE(Form1, nullptr);

    EXPECT_EQ(form1WhilePictureMade, std::vector<TForm1*>(8, Form1));
    EXPECT_FALSE(shownWhileRead);
    EXPECT_EQ(application.MainForm(), Form1);
    EXPECT_EQ(widgets.title, "Tank");
    const std::vector<Box> added{{8, 56, 41, 41},   {152, 56, 41, 41}, {104, 56, 41, 41},
                                 {256, 80, 41, 41}, {400, 248, 17, 9}, {40, 216, 9, 17},
                                 {120, 192, 9, 17}, {360, 160, 17, 9}};
    const std::vector<Box> hiddenByFormCreate{
        {104, 56, 41, 41}, {152, 56, 41, 41}, {256, 80, 41, 41}, {40, 216, 9, 17},
        {120, 192, 9, 17}, {360, 160, 17, 9}, {400, 248, 17, 9}};
    std::vector<Box> expected = added;
    expected.insert(expected.end(), hiddenByFormCreate.begin(), hiddenByFormCreate.end());
    RecordingWindow& window = *widgets.window();
    EXPECT_EQ(window.invalidated, expected);
    EXPECT_TRUE(window.shows.empty());
    EXPECT_EQ(window.bars(), (ScrollBars{hiddenBar(1280), hiddenBar(781)}));

    EXPECT_TRUE(widgets.timers.empty());
    EXPECT_EQ(application.timerPool().inUse(), 0);
    for (game::Direction shell : game::kDirections) {
        EXPECT_FALSE(Form1->timer(shell).Enabled());
    }
    // The stored frame until the window reports one.
    EXPECT_EQ(Form1->Left(), 197);
    EXPECT_EQ(Form1->Top(), 117);
    EXPECT_EQ(Form1->Width(), 696);
    EXPECT_EQ(Form1->Height(), 480);
    Form1 = nullptr;
}

// Guards the pictures: each picture box gets its own stored picture, made once through the
// widget set, shell pictures one pixel longer than their boxes.
TEST(Start, EachPictureBoxGetsItsOwnStoredPicture) {
    StartedForm f;
    EXPECT_EQ(f.widgets.pictures,
              (std::vector<Size>{
                  {41, 41}, {41, 41}, {41, 41}, {41, 41}, {18, 9}, {9, 18}, {9, 18}, {18, 9}}));
    for (const game::StoredSprite& stored : game::kStoredSprites) {
        const auto block = sprites::storedPicture(stored.text);
        ASSERT_TRUE(block) << stored.text;
        const auto& picture = dynamic_cast<const RecordingPicture&>(f.pictureOf(stored.name));
        EXPECT_EQ(picture.pixels, sprites::readStoredPicture(stored.text, *block)) << stored.text;
    }
}

// Guards Run: it shows the window at the stored frame in the stored state, or minimized when the
// launcher asks so, and only then runs the loop; Top stays the stored one until a report.
TEST(Start, RunShowsTheStoredFrameInTheStateAsked) {
    struct Case {
        bool launcherAsksMinimized;
        ShowState state;
    };
    for (const Case& c : {Case{false, ShowState::maximized}, Case{true, ShowState::minimized}}) {
        Form1 = nullptr;
        RecordingWidgetSet widgets;
        widgets.startMinimized = c.launcherAsksMinimized;
        TApplication application(widgets, kProgram);
        ASSERT_TRUE(application.CreateForm(Form1));
        std::vector<ShowCall> showsInLoop;
        std::int32_t topInLoop = 0;
        widgets.duringLoop = [&] {
            showsInLoop = widgets.window()->shows;
            topInLoop = Form1->Top();
            widgets.window()->close();
        };
        EXPECT_EQ(application.Run(), 0);
        EXPECT_EQ(widgets.loopsRun, 1);
        EXPECT_EQ(showsInLoop, (std::vector<ShowCall>{{{197, 117, 696, 480}, c.state}}))
            << c.launcherAsksMinimized;
        EXPECT_EQ(topInLoop, 117);
        Form1 = nullptr;
    }
}

// Guards the end: closing the main window ends the loop, also from inside an error box, and Run
// destroys the window and its running timer before it returns, so that no tick can follow.
TEST(Start, ClosingTheMainWindowEndsTheRunAndItsTimers) {
    for (const bool fromErrorBox : {false, true}) {
        Form1 = nullptr;
        RecordingWidgetSet widgets;
        TApplication application(widgets, kProgram);
        ASSERT_TRUE(application.CreateForm(Form1));
        widgets.duringLoop = [&] {
            RecordingWindow& window = *widgets.window();
            window.type("d "); // a shell flies
            if (fromErrorBox) {
                widgets.whileErrorBoxOpen = [&window] { window.close(); };
                widgets.timersLeft = 0;
                window.type("w "); // its timer cannot start: the error box opens
            } else {
                window.close();
            }
        };
        EXPECT_EQ(application.Run(), 0);
        EXPECT_EQ(widgets.quitCalls, 1) << fromErrorBox;
        EXPECT_EQ(widgets.errorBoxes.size(), fromErrorBox ? 1u : 0u);
        EXPECT_EQ(widgets.timers.size(), 1u);
        EXPECT_EQ(widgets.runningTimers(), 0u) << fromErrorBox;
        EXPECT_EQ(widgets.window(), nullptr);
        EXPECT_EQ(application.MainForm(), nullptr);
        Form1 = nullptr;
    }
}

// Guards a loop that the platform runs on after the call (a browser's): Run returns at once and
// must leave the window, its timers and the game in place, so that ticks and keys still reach
// them afterwards; the end comes only with a quit.
TEST(Start, ALoopThatGoesOnAfterTheCallLeavesTheWindowAndItsTimersRunning) {
    Form1 = nullptr;
    RecordingWidgetSet widgets;
    widgets.loopGoesOn = true;
    TApplication application(widgets, kProgram);
    ASSERT_TRUE(application.CreateForm(Form1));
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(widgets.loopsRun, 1);
    ASSERT_NE(widgets.window(), nullptr);
    EXPECT_EQ(application.MainForm(), Form1);
    RecordingWindow& window = *widgets.window();
    EXPECT_TRUE(window.visible());
    window.type("d ");
    const std::int32_t fired = Form1->playfield.bu4.Left();
    EXPECT_EQ(widgets.tickRunningTimers(), 1u);
    EXPECT_EQ(Form1->playfield.bu4.Left(), fired + 10);
    window.close();
    EXPECT_EQ(widgets.quitCalls, 1);
    Form1 = nullptr;
}

// Guards the quit on close: only the main window's closing ends the application.
TEST(Start, ClosingAnotherWindowDoesNotQuit) {
    StartedForm f;
    RecordingWindow& mainWindow = f.window();
    TForm1* other = nullptr;
    ASSERT_TRUE(f.application.CreateForm(other));
    ASSERT_NE(f.widgets.window(), &mainWindow);
    f.widgets.window()->close();
    EXPECT_EQ(f.widgets.quitCalls, 0);
    mainWindow.close();
    EXPECT_EQ(f.widgets.quitCalls, 1);
    EXPECT_EQ(f.application.MainForm(), Form1);
}

// A main window whose stored picture "bu3" cannot be found.
class FormMissingAPicture : public TForm1 {
public:
    explicit FormMissingAPicture(TApplication& application) : TForm1(application) {
        pictureSource = [](std::string_view name) -> std::optional<std::span<const std::uint8_t>> {
            if (name == "bu3") {
                return std::nullopt;
            }
            return sprites::storedPicture(name);
        };
    }
};

int lineOf(std::string_view text, std::string_view what) {
    const auto at = text.find(what);
    EXPECT_NE(at, std::string_view::npos) << what;
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Guards a start that cannot read its layout: the error box says where and why under the
// application's title, no main window remains, and Run neither shows anything nor loops.
TEST(Start, ALayoutThatCannotBeReadIsShownInTheErrorBoxAndNothingRuns) {
    RecordingWidgetSet widgets;
    TApplication application(widgets, kProgram);
    FormMissingAPicture* form = nullptr;
    EXPECT_FALSE(application.CreateForm(form));
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(application.MainForm(), nullptr);
    EXPECT_EQ(widgets.window(), nullptr);
    const int line = lineOf(storedLayoutText(), "Picture = bu3");
    EXPECT_EQ(widgets.errorBoxes,
              (std::vector<ErrorBox>{{nullptr, "Tank",
                                      "stored layout, line " + std::to_string(line) +
                                          ": no stored picture named \"bu3\""}}));
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(widgets.loopsRun, 0);
}

// Guards a window that the system refuses to make: the start stops with the error box, as for a
// damaged layout, and never with an exception out of the program.
TEST(Start, AWindowTheSystemRefusesIsShownInTheErrorBox) {
    RecordingWidgetSet widgets;
    widgets.windowsRefused = true;
    TApplication application(widgets, kProgram);
    TForm1* form = nullptr;
    EXPECT_FALSE(application.CreateForm(form));
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(application.MainForm(), nullptr);
    EXPECT_EQ(widgets.errorBoxes,
              (std::vector<ErrorBox>{{nullptr, "Tank", "the system made no window"}}));
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(widgets.loopsRun, 0);
}

// Guards Top: the game reads the frame the window last reported, so an up shot is held back
// while the window's Top lies below the tank's (a screen coordinate against a client one).
TEST(WindowTop, FollowsTheReportedFrameAndDecidesWhetherAnUpShotFlies) {
    struct Case {
        const char* name;
        std::optional<Box> reported;
        std::int32_t top;
        bool shellFlies;
    };
    const Case cases[] = {
        {"no report yet: the stored frame", std::nullopt, 117, false},
        {"maximized at the screen's top", Box{0, 0, 1280, 800}, 0, true},
        {"restored, level with the tank", Box{30, 56, 696, 480}, 56, true},
        {"restored, one pixel lower", Box{30, 57, 696, 480}, 57, false},
        {"above the screen", Box{-8, -8, 1296, 816}, -8, true},
    };
    for (const Case& c : cases) {
        StartedForm f;
        if (c.reported) {
            f.window().moveFrame(*c.reported);
            EXPECT_EQ(f.form().Left(), c.reported->Left) << c.name;
            EXPECT_EQ(f.form().Width(), c.reported->Width) << c.name;
            EXPECT_EQ(f.form().Height(), c.reported->Height) << c.name;
        }
        EXPECT_EQ(f.form().Top(), c.top) << c.name;
        f.type(" ");
        EXPECT_EQ(f.playfield().Tgore.Enabled(), c.shellFlies) << c.name;
        EXPECT_EQ(f.widgets.runningTimers(), c.shellFlies ? 1u : 0u) << c.name;
    }
}

} // namespace
} // namespace components::testing
