#include "started_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace components::testing {
namespace {

using game::Box;

// The bars while only the horizontal one is needed in the 1280 x 781 client area.
ScrollBars horizontalOnly(std::int32_t maximum) {
    return {shownBar(maximum, 1280), hiddenBar(781 - 17)};
}

struct Step {
    const char* what;
    std::function<void(StartedForm&)> act;
    std::vector<Box> invalidated;
    std::vector<ScrollBars> barSettings;
};

// Guards the damage and the ranges each change asks for while a shell flies past the right edge:
// one rectangle for a step whose old and new boxes make one, each box cut at the client area,
// nothing for a hidden sprite's move or a value that did not change, and the range growing with
// the shell by 10 a tick (asked again once the bar has taken its room).
TEST(Damage, KeysAndTicksAskForExactlyTheirRectanglesAndRanges) {
    StartedForm f;
    f.flyRightToTheEdge();
    ASSERT_EQ(f.playfield().bu4.bounds(), (Box{1257, 76, 17, 9}));
    ASSERT_EQ(f.playfield().tan4.bounds(), (Box{16, 56, 41, 41}));
    ASSERT_EQ(f.playfield().tan1.bounds(), (Box{16, 56, 41, 41}));
    ASSERT_FALSE(f.window().bars().horizontal.shown);

    auto tick = [](StartedForm& s) { s.tick(); };
    auto type = [](const char* keys) { return [keys](StartedForm& s) { s.type(keys); }; };
    const Step steps[] = {
        {"tick: the shell's box passes the edge",
         tick,
         {{1257, 76, 23, 9}},
         {horizontalOnly(4), horizontalOnly(4)}},
        {"x: nothing changes", type("x"), {}, {}},
        {"d: the hidden tank steps, its picture stays", type("d"), {}, {horizontalOnly(4)}},
        {"d: the picture follows to where the tank was",
         type("d"),
         {{16, 56, 45, 41}},
         {horizontalOnly(4), horizontalOnly(4)}},
        {"w: the picture catches up, the tank turns up and steps",
         type("w"),
         {{20, 56, 45, 41}, {24, 56, 41, 41}, {24, 56, 41, 41}, {24, 52, 41, 45}},
         {horizontalOnly(4), horizontalOnly(4), horizontalOnly(4), horizontalOnly(4)}},
        {"tick: half of the shell still in view", tick, {{1267, 76, 13, 9}}, {horizontalOnly(14)}},
        {"tick: the shell leaves the view", tick, {{1277, 76, 3, 9}}, {horizontalOnly(24)}},
        {"tick: the shell flies on out of view", tick, {}, {horizontalOnly(34)}},
    };
    for (const Step& step : steps) {
        f.window().clearRecords();
        step.act(f);
        EXPECT_EQ(f.window().invalidated, step.invalidated) << step.what;
        EXPECT_EQ(f.window().barSettings, step.barSettings) << step.what;
        EXPECT_EQ(f.window().wholeInvalidations, 0) << step.what;
        EXPECT_TRUE(f.window().scrolls.empty()) << step.what;
    }
}

// Guards the area a change may damage: never beyond the client area, here narrowed by both bars,
// and a step that does not make one rectangle with its old box asks for the two boxes apart.
TEST(Damage, BoxesAreCutAtTheClientAreaAndApartStepsAskTwice) {
    StartedForm f;
    game::Sprite& shell = f.playfield().bu2;
    shell.setVisible(true);
    shell.setLeft(2000);
    shell.setTop(2000); // both bars: the content area is 1263 x 764
    ASSERT_EQ(f.window().clientSize(), (Size{1263, 764}));
    f.window().clearRecords();

    game::Sprite& tank = f.playfield().tan1;
    tank.setLeft(1250);                  // apart from its old box: two, the new one cut
    tank.setTop(60);                     // the same columns, overlapping: one
    tank.setTop(750);                    // the same columns, apart: two, the new one cut
    tank.setBounds({1240, 740, 41, 41}); // a diagonal step: two
    EXPECT_EQ(f.window().invalidated, (std::vector<Box>{{8, 56, 41, 41},
                                                        {1250, 56, 13, 41},
                                                        {1250, 56, 13, 45},
                                                        {1250, 60, 13, 41},
                                                        {1250, 750, 13, 14},
                                                        {1250, 750, 13, 14},
                                                        {1240, 740, 23, 24}}));
}

} // namespace
} // namespace components::testing
