#include "fakes.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace game::testing {
namespace {

using Switch = FakeTimers::Switch;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Guards the start state: one sprite seen, no timer on, facing up.
TEST(StartState, OnlyTheTankFacingUpIsVisibleAndNoTimerRuns) {
    PlayfieldFixture f;
    PlayfieldState expected;
    for (std::size_t i = 0; i < kStoredSprites.size(); ++i) {
        expected.sprites[i] = {kStoredSprites[i].bounds.Left, kStoredSprites[i].bounds.Top,
                               kStoredSprites[i].name == SpriteName::tan1};
    }
    expected.flags = {1, 0, 0, 0};
    EXPECT_EQ(f.playfield.state(), expected);
    EXPECT_EQ(f.playfield.tan1.bounds(), (Box{8, 56, 41, 41}));
    // The timers are already off, so creating the window never touches the platform's timers.
    EXPECT_TRUE(f.timers.log.empty());
}

// Guards "any first key runs the up section": other characters still put the tank in order.
TEST(StartState, OtherCharactersChangeNothingVisible) {
    for (char key : {'x', 'W', '\r', '\x1b', '\0', '\xff'}) {
        PlayfieldFixture f;
        const PlayfieldState before = f.playfield.state();
        f.observer.changes.clear();
        f.playfield.FormKeyPress(key);
        EXPECT_EQ(f.playfield.state(), before) << int(key);
        EXPECT_TRUE(f.observer.changes.empty()) << int(key);
    }
}

// Guards the setters: an unchanged value reports nothing, a change reports once with the old box.
TEST(Sprite, SettersReportOnlyRealChanges) {
    PlayfieldFixture f;
    Sprite& tank = f.playfield.tan1;
    f.observer.changes.clear();
    tank.setLeft(8);
    tank.setTop(56);
    tank.setVisible(true);
    tank.setBounds({8, 56, 41, 41});
    EXPECT_TRUE(f.observer.changes.empty());

    tank.setLeft(kMin);
    ASSERT_EQ(f.observer.changes.size(), 1u);
    EXPECT_EQ(f.observer.changes[0].before, (Box{8, 56, 41, 41}));
    EXPECT_EQ(f.observer.changes[0].after, (Box{kMin, 56, 41, 41}));
    EXPECT_EQ(tank.Left(), kMin); // stored as it is: never limited

    tank.setVisible(false);
    tank.setTop(kMax); // a hidden sprite still moves
    ASSERT_EQ(f.observer.changes.size(), 3u);
    EXPECT_FALSE(f.observer.changes[2].wasVisible);
    EXPECT_EQ(tank.Top(), kMax);
}

// Guards the timer switch: only a change reaches the platform, and a period is never restarted.
TEST(ShellTimer, SwitchesThePlatformOnlyOnAChange) {
    PlayfieldFixture f;
    ShellTimer& timer = f.playfield.Tgore;
    timer.setEnabled(false);
    timer.setEnabled(true);
    timer.setEnabled(true);
    timer.setEnabled(false);
    EXPECT_EQ(f.timers.log,
              (std::vector<Switch>{{Direction::up, true, 1}, {Direction::up, false, 0}}));
}

// Guards the failure path of a switch: a timer that could not start stays off.
TEST(ShellTimer, FailedStartLeavesTheTimerOff) {
    PlayfieldFixture f;
    f.timers.startsLeft = 0;
    EXPECT_THROW(f.playfield.Tdole.setEnabled(true), std::runtime_error);
    EXPECT_FALSE(f.playfield.Tdole.Enabled());
    f.timers.startsLeft = -1;
    f.playfield.Tdole.setEnabled(true);
    EXPECT_TRUE(f.playfield.Tdole.Enabled());
}

struct LaunchCase {
    const char* name;
    const char* turn;
    std::int32_t tankLeft, tankTop, windowTop;
    Direction shell;
    bool flies;
};

// Guards the launch checks: against the window's Top (up), 0 (left) and exactly 1000 (right).
TEST(Shot, LaunchChecksHoldBackOnlyWhereTheySay) {
    const LaunchCase cases[] = {
        {"up, maximized window", "", 8, 56, 0, Direction::up, true},
        {"up, restored window at 117", "", 8, 56, 117, Direction::up, false},
        {"up, tank exactly at the window's top", "", 8, 117, 117, Direction::up, true},
        {"left at -4", "a", -4, 56, 0, Direction::left, false},
        {"left at 0", "a", 0, 56, 0, Direction::left, true},
        {"right at 955", "d", 955, 56, 0, Direction::right, true},
        {"right at 959 reaches exactly 1000", "d", 959, 56, 0, Direction::right, false},
        {"right at 963", "d", 963, 56, 0, Direction::right, true},
        {"down has no check", "s", -500, -500, 0, Direction::down, true},
    };
    for (const auto& c : cases) {
        PlayfieldFixture f;
        f.type(c.turn);
        f.playfield.tan1.setLeft(c.tankLeft);
        f.playfield.tan1.setTop(c.tankTop);
        f.window.top = c.windowTop;
        f.playfield.FormKeyPress(' ');
        EXPECT_EQ(f.playfield.timer(c.shell).Enabled(), c.flies) << c.name;
        for (Direction other : kDirections) {
            if (other != c.shell) {
                EXPECT_FALSE(f.playfield.timer(other).Enabled()) << c.name;
            }
        }
    }
}

// Guards the down section's check, which runs on every key, also when reached by a turn.
TEST(Shot, AShellFlyingUpIsStoppedByKeysFacingDownWhileBelowTheWindowTop) {
    struct Case {
        const char* name;
        const char* keys;
        std::int32_t windowTop;
        std::optional<std::int32_t> shellTop; // where the shell stands when the keys come
        bool stillFlies;
    };
    const Case cases[] = {
        {"turning down from up", " s", 0, {}, false},
        {"any key facing down", " sax", 0, {}, false},
        {"turning left from up keeps it", " a", 0, {}, true},
        {"shell above the window's top", " s", 100, 99, true},
        {"shell exactly at the window's top", " s", 100, 100, true},
        {"shell just below the window's top", " s", 100, 101, false},
    };
    for (const auto& c : cases) {
        PlayfieldFixture f;
        f.window.top = c.windowTop;
        f.playfield.tan1.setTop(200);
        f.playfield.FormKeyPress(c.keys[0]);
        f.playfield.TgoreTimer();
        if (c.shellTop) {
            f.playfield.bu1.setTop(*c.shellTop);
        }
        const PlayfieldState beforeStop = f.playfield.state();
        f.type(c.keys + 1);
        EXPECT_EQ(f.playfield.Tgore.Enabled(), c.stillFlies) << c.name;
        // A stopped shell stays where it is, still visible.
        EXPECT_EQ(f.playfield.bu1.Top(), beforeStop.sprites[indexOf(SpriteName::bu1)].Top);
        EXPECT_TRUE(f.playfield.bu1.Visible()) << c.name;
    }
}

// Guards the flight: first tick shows the shell one step out, hides every other shell.
TEST(Flight, EachTickShowsItsShellAloneAndMovesItTen) {
    PlayfieldFixture f;
    f.playfield.FormKeyPress(' ');
    EXPECT_EQ(f.playfield.bu1.bounds(), (Box{28, 56, 9, 17}));
    EXPECT_FALSE(f.playfield.bu1.Visible());
    f.playfield.TgoreTimer();
    EXPECT_EQ(f.playfield.bu1.bounds(), (Box{28, 46, 9, 17}));
    EXPECT_TRUE(f.playfield.bu1.Visible());
    f.playfield.TgoreTimer();
    EXPECT_EQ(f.playfield.bu1.Top(), 36);

    struct Tick {
        Direction timer;
        SpriteName shell;
        std::int32_t dx, dy;
    };
    const Tick ticks[] = {{Direction::down, SpriteName::bu2, 0, 10},
                          {Direction::left, SpriteName::bu3, -10, 0},
                          {Direction::right, SpriteName::bu4, 10, 0},
                          {Direction::up, SpriteName::bu1, 0, -10}};
    for (const auto& t : ticks) {
        for (SpriteName shell :
             {SpriteName::bu1, SpriteName::bu2, SpriteName::bu3, SpriteName::bu4}) {
            f.playfield.sprite(shell).setVisible(true);
        }
        const Box before = f.playfield.sprite(t.shell).bounds();
        const Box tank = f.playfield.tan1.bounds();
        f.playfield.tick(t.timer);
        for (SpriteName shell :
             {SpriteName::bu1, SpriteName::bu2, SpriteName::bu3, SpriteName::bu4}) {
            EXPECT_EQ(f.playfield.sprite(shell).Visible(), shell == t.shell);
        }
        EXPECT_EQ(f.playfield.sprite(t.shell).Left(), before.Left + t.dx);
        EXPECT_EQ(f.playfield.sprite(t.shell).Top(), before.Top + t.dy);
        EXPECT_EQ(f.playfield.tan1.bounds(), tank); // the tank is never touched
    }
}

// Guards firing again: the shell goes back to its start box and the timer is not restarted.
TEST(Flight, FiringAgainReturnsTheShellWithoutRestartingTheTimer) {
    PlayfieldFixture f;
    f.type("d ");
    for (int i = 0; i < 5; ++i) {
        f.playfield.TdesnoTimer();
    }
    const auto switches = f.timers.log.size();
    f.playfield.FormKeyPress(' ');
    EXPECT_EQ(f.playfield.bu4.Left(), f.playfield.tan1.Left() + 41);
    EXPECT_EQ(f.timers.log.size(), switches);
    f.playfield.TdesnoTimer();
    EXPECT_EQ(f.playfield.bu4.Left(), f.playfield.tan1.Left() + 51);
}

// Guards the mended overflow: steps wrap at 32 bits instead of overflowing.
TEST(Flight, PositionsWrapAtThe32BitLimits) {
    PlayfieldFixture f;
    f.playfield.tan1.setTop(kMin + 2);
    f.playfield.FormKeyPress('w');
    EXPECT_EQ(f.playfield.tan1.Top(), kMax - 1);
    f.playfield.bu4.setLeft(kMax - 5);
    f.playfield.TdesnoTimer();
    EXPECT_EQ(f.playfield.bu4.Left(), kMin + 4);
    f.playfield.bu3.setLeft(kMin);
    f.playfield.TlevoTimer();
    EXPECT_EQ(f.playfield.bu3.Left(), kMax - 9);
}

// Guards the failure path: a timer that cannot start skips the rest of the handler and keeps
// exactly what the handler set before that step.
TEST(Failure, AFailedSwitchKeepsWhatWasSetBefore) {
    struct Case {
        const char* turn;
        Direction facing;
        Direction flying; // another shell in flight when the key comes
        Box shellAfter;   // up, down and left switch first; right places its shell first
    };
    auto stored = [](SpriteName name) { return kStoredSprites[indexOf(name)].bounds; };
    const Case cases[] = {
        {"", Direction::up, Direction::left, stored(SpriteName::bu1)},
        {"s", Direction::down, Direction::left, stored(SpriteName::bu2)},
        {"a", Direction::left, Direction::right, stored(SpriteName::bu3)},
        {"d", Direction::right, Direction::up, {16 + 41, 56 + 20, 17, 9}},
    };
    for (const auto& c : cases) {
        PlayfieldFixture f;
        f.type(c.turn);
        f.playfield.timer(c.flying).setEnabled(true);
        f.timers.startsLeft = 0;
        const DirectionParts& parts = partsOf(c.facing);
        EXPECT_THROW(f.playfield.FormKeyPress(' '), std::runtime_error) << parts.flag;
        EXPECT_EQ(f.playfield.sprite(parts.shell).bounds(), c.shellAfter) << parts.flag;
        EXPECT_FALSE(f.playfield.timer(c.facing).Enabled()) << parts.flag;
        EXPECT_TRUE(f.playfield.timer(c.flying).Enabled()) << parts.flag;
        EXPECT_TRUE(f.playfield.sprite(parts.tank).Visible()) << parts.flag;
    }
}

} // namespace
} // namespace game::testing
