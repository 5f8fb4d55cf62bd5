#include "started_form.h"

#include <gtest/gtest.h>

#include <vector>

namespace components::testing {
namespace {

using game::Box;

// Guards the shell timers' wiring: a shot starts one system timer at the 10 ms floor, a shot the
// other way stops it and starts another, and firing again the same way starts nothing new.
TEST(Timers, AShotRunsOneTimerOfTenMilliseconds) {
    StartedForm f;
    for (const game::Direction shell : game::kDirections) {
        EXPECT_EQ(Form1->timer(shell).Interval(), 1); // as stored, before any shot
        EXPECT_EQ(Form1->timer(shell).periodMs(), 10);
    }
    f.type("d ");
    ASSERT_EQ(f.widgets.timers.size(), 1u);
    EXPECT_EQ(f.widgets.timers[0].periodMs, 10);
    EXPECT_EQ(f.widgets.runningTimers(), 1u);
    f.type("s ");
    ASSERT_EQ(f.widgets.timers.size(), 2u);
    EXPECT_FALSE(f.widgets.timers[0].running);
    EXPECT_TRUE(f.widgets.timers[1].running);
    EXPECT_EQ(f.widgets.timers[1].periodMs, 10);
    f.type(" ");
    EXPECT_EQ(f.widgets.timers.size(), 2u);
    EXPECT_EQ(f.application.timerPool().inUse(), 1);
}

// Guards the failure to start a timer: the error box under the application's title, the rest
// of the handler skipped (the shell is not placed), nothing left half-started, and the game
// going on with the next key.
TEST(Timers, NoTimerLeftShowsTheErrorBoxAndSkipsTheRestOfTheHandler) {
    StartedForm f;
    f.widgets.timersLeft = 0;
    f.window().clearRecords();
    f.type(" ");
    EXPECT_EQ(f.widgets.errorBoxes,
              (std::vector<ErrorBox>{{&f.window(), "Tank", "Not enough timers available"}}));
    EXPECT_EQ(f.widgets.refusedTimers, 1);
    EXPECT_FALSE(f.playfield().Tgore.Enabled());
    EXPECT_EQ(f.application.timerPool().inUse(), 0);
    EXPECT_EQ(f.playfield().bu1.bounds(), (Box{40, 216, 9, 17}));
    EXPECT_FALSE(f.playfield().bu1.Visible());
    EXPECT_TRUE(f.window().invalidated.empty());

    f.type("w");
    EXPECT_EQ(f.playfield().tan1.Top(), 52);
    EXPECT_EQ(f.widgets.errorBoxes.size(), 1u);
    EXPECT_EQ(f.widgets.quitCalls, 0);
}

// Guards a failure while another shell flies: that one keeps its timer and keeps flying.
TEST(Timers, AFailedShotLeavesTheFlyingShellFlying) {
    StartedForm f;
    f.type("d ");
    f.widgets.timersLeft = 0;
    f.type("w "); // turn up and fire: no timer for the up shell
    ASSERT_EQ(f.widgets.errorBoxes.size(), 1u);
    EXPECT_TRUE(f.playfield().Tdesno.Enabled());
    EXPECT_EQ(f.widgets.runningTimers(), 1u);
    const std::int32_t left = f.playfield().bu4.Left();
    f.tick();
    EXPECT_EQ(f.playfield().bu4.Left(), left + 10);
    EXPECT_TRUE(f.playfield().bu4.Visible());
}

} // namespace
} // namespace components::testing
