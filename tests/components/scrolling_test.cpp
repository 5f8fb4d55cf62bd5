#include "started_form.h"

#include <gtest/gtest.h>

#include <vector>

namespace components::testing {
namespace {

using game::Box;
constexpr Orientation kHorizontal = Orientation::horizontal;
constexpr Orientation kVertical = Orientation::vertical;

// Guards the automatic horizontal bar: it comes when the flying shell's box passes the right
// edge, taking its room from the client area, and goes when the shell is hidden.
TEST(Scrolling, TheHorizontalBarComesWithTheShellAndGoesWithIt) {
    StartedForm f;
    f.flyRightToTheEdge();
    f.window().clearRecords();
    f.tick();
    EXPECT_EQ(f.window().bars(), (ScrollBars{shownBar(4, 1280), hiddenBar(764)}));
    EXPECT_EQ(f.window().clientSize(), (Size{1280, 764}));
    EXPECT_EQ(f.window().clientResizes, 1);

    f.type("s "); // turn down and fire: the down shell's first tick hides the right one
    f.window().clearRecords();
    f.tick();
    ASSERT_FALSE(f.playfield().bu4.Visible());
    EXPECT_EQ(f.window().bars(), (ScrollBars{hiddenBar(1280), hiddenBar(781)}));
    EXPECT_EQ(f.window().clientSize(), (Size{1280, 781}));
    EXPECT_EQ(f.window().clientResizes, 1);
}

// Guards the bars' interplay: a box that fits beside one bar needs the other once that bar's
// thickness takes the room it fitted in.
TEST(Scrolling, OneBarsThicknessCanMakeTheOtherNeeded) {
    struct Case {
        const char* name;
        std::int32_t right;
        std::int32_t bottom;
        ScrollBars bars;
    };
    const Case cases[] = {
        {"fills the client area exactly", 1280, 781, {hiddenBar(1280), hiddenBar(781)}},
        {"one column past the right edge", 1281, 97, {shownBar(1, 1280), hiddenBar(764)}},
        {"one row past the bottom edge", 49, 782, {hiddenBar(1263), shownBar(1, 781)}},
        {"past the right edge, clear of the bottom bar's room",
         1281,
         764,
         {shownBar(1, 1280), hiddenBar(764)}},
        {"past the right edge, into the bottom bar's room",
         1281,
         765,
         {shownBar(18, 1263), shownBar(1, 764)}},
        {"past the bottom edge, clear of the side bar's room",
         1263,
         790,
         {hiddenBar(1263), shownBar(9, 781)}},
        {"past the bottom edge, into the side bar's room",
         1264,
         782,
         {shownBar(1, 1263), shownBar(18, 764)}},
    };
    for (const Case& c : cases) {
        StartedForm f;
        game::Sprite& tank = f.playfield().tan1; // the only visible box
        tank.setLeft(c.right - tank.Width());
        tank.setTop(c.bottom - tank.Height());
        EXPECT_EQ(f.window().bars(), c.bars) << c.name;
        EXPECT_EQ(f.window().position(kHorizontal), 0) << c.name;
        EXPECT_EQ(f.window().position(kVertical), 0) << c.name;
    }
}

// Guards the reaction to a client area resized from outside: the bars follow it.
TEST(Scrolling, ResizingTheClientAreaBringsTheBarAndTakesItAway) {
    StartedForm f;
    f.playfield().tan1.setLeft(1229); // its right edge at 1270
    ASSERT_FALSE(f.window().bars().horizontal.shown);
    f.window().resizeClient({1200, 781});
    EXPECT_EQ(f.window().bars(), (ScrollBars{shownBar(70, 1200), hiddenBar(764)}));
    f.window().resizeClient({1280, 781});
    EXPECT_EQ(f.window().bars(), (ScrollBars{hiddenBar(1280), hiddenBar(781)}));
}

// Guards the player's scrolling: every sprite, hidden ones too, moves by the difference of the
// positions, the content is scrolled by it, and the ranges stay where they were.
TEST(Scrolling, WorkingABarShiftsEverySpriteByTheDifference) {
    StartedForm f;
    game::Sprite& shell = f.playfield().bu2;
    shell.setVisible(true);
    shell.setLeft(1400);
    shell.setTop(900);
    const ScrollBars bars{shownBar(1409 - 1263, 1263), shownBar(917 - 764, 764)};
    ASSERT_EQ(f.window().bars(), bars);

    struct Move {
        Orientation bar;
        std::int32_t position;
        std::int32_t dx;
        std::int32_t dy;
    };
    const Move moves[] = {
        {kHorizontal, 8, -8, 0},  {kVertical, 30, 0, -30},   {kHorizontal, 146, -138, 0},
        {kHorizontal, 0, 146, 0}, {kVertical, 153, 0, -123}, {kVertical, 0, 0, 153},
    };
    for (const Move& move : moves) {
        const auto lefts = f.lefts();
        const auto tops = f.tops();
        f.window().clearRecords();
        f.window().scrollTo(move.bar, move.position);
        ASSERT_EQ(f.window().position(move.bar), move.position);
        EXPECT_EQ(f.window().scrolls, (std::vector<ContentScroll>{{move.dx, move.dy}}))
            << move.position;
        for (std::size_t i = 0; i < lefts.size(); ++i) {
            EXPECT_EQ(f.lefts()[i], lefts[i] + move.dx) << game::kStoredSprites[i].text;
            EXPECT_EQ(f.tops()[i], tops[i] + move.dy) << game::kStoredSprites[i].text;
        }
        // The toolkit repaints what scrolls into view; the form asks for nothing more.
        EXPECT_TRUE(f.window().invalidated.empty());
        // Any change recomputes the ranges; the view's move must not change them.
        f.playfield().tan3.setTop(f.playfield().tan3.Top() + 1);
        EXPECT_EQ(f.window().barSettings, (std::vector<ScrollBars>{bars})) << move.position;
        EXPECT_EQ(f.window().position(move.bar), move.position);
    }
}

// Guards the pull-back inside a handler: when the range shrinks under the view's position, the
// sprites move back at once, so that the rest of the same handler works where they now are.
TEST(Scrolling, AShrinkingRangePullsTheViewBackInTheMiddleOfAHandler) {
    StartedForm f;
    f.flyRightToTheEdge();
    for (int tick = 0; tick < 6; ++tick) {
        f.tick();
    }
    ASSERT_EQ(f.window().bars().horizontal.maximum, 54);
    f.window().scrollTo(kHorizontal, 54);
    f.type("s "); // turn down and fire: the down shell's first tick hides the right one
    const auto lefts = f.lefts();
    const auto tops = f.tops();
    const game::Sprite& shell = f.playfield().bu2;
    ASSERT_LT(shell.Left() + shell.Width(), 0); // placed under the tank, left of the view

    f.window().clearRecords();
    f.tick();
    EXPECT_EQ(f.window().position(kHorizontal), 0);
    EXPECT_EQ(f.window().scrolls, (std::vector<ContentScroll>{{54, 0}}));
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        EXPECT_EQ(f.lefts()[i], lefts[i] + 54) << game::kStoredSprites[i].text;
    }
    EXPECT_EQ(f.tops()[game::indexOf(game::SpriteName::bu2)],
              tops[game::indexOf(game::SpriteName::bu2)] + 10);
    // The shell's step, the tick's last change, came after the pull-back: it is damaged in view.
    ASSERT_FALSE(f.window().invalidated.empty());
    EXPECT_EQ(f.window().invalidated.back(),
              (Box{shell.Left(), shell.Top() - 10, shell.Width(), shell.Height() + 10}));
    EXPECT_EQ(f.window().invalidated.back().Left, 36);
}

} // namespace
} // namespace components::testing
