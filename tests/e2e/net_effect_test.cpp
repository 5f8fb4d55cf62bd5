#include "play_through.h"

#include <algorithm>

namespace e2e {
namespace {

// One row of what a key does to the tank as the player sees it: the keys typed from the start
// (the last one is the key of the row, the ones before bring the tank to its facing and place)
// and the one tank picture that is then seen on top.
struct Row {
    const char* name;
    const char* keys;
    Found seen;
    bool fires; // a shell may be flying somewhere as well
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << '"' << row.keys << "\" then " << describe(row.seen);
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

class NetEffectRow : public PlayThrough, public ::testing::WithParamInterface<Row> {};

// Guards every facing × key row as a player reaches it from the start (tank facing up at
// 8, 56): the picture on top and where it stands, turns that move the tank two steps, and the
// turns after which the old facing is still what the player sees.
TEST_P(NetEffectRow, ShowsTheTankWhereTheKeyLeavesIt) {
    const Row& row = GetParam();
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(type(row.keys));
    if (row.fires) {
        // The shell may be anywhere on its way, or gone; the tank must stand still meanwhile.
        EXPECT_TRUE(waitForScene(
            [&](const Scene& scene) {
                return scene.ofKind(Kind::tank) == std::vector<Found>{row.seen};
            },
            "only " + describe(row.seen) + " among the tanks"));
    } else {
        EXPECT_TRUE(waitForOnly({row.seen}));
    }
}

// Facing up: the start.       Facing down: "s", the tank at 8, 64 shown at 8, 60.
// Facing left: "a", the tank at 0, 56 shown at 4, 56.
// Facing right: "d", the tank at 16, 56 shown at 12, 56.
INSTANTIATE_TEST_SUITE_P(
    FromTheStart, NetEffectRow,
    ::testing::Values(
        Row{"up_space", " ", tank(Facing::up, 8, 56), true},
        Row{"up_w", "w", tank(Facing::up, 8, 52), false},
        Row{"up_s", "s", tank(Facing::down, 8, 60), false},
        Row{"up_a", "a", tank(Facing::left, 4, 56), false},
        Row{"up_d", "d", tank(Facing::right, 12, 56), false},
        Row{"up_other", "x", tank(Facing::up, 8, 56), false},

        Row{"down_space", "s ", tank(Facing::down, 8, 64), true},
        Row{"down_s", "ss", tank(Facing::down, 8, 64), false},
        Row{"down_w", "sw", tank(Facing::up, 8, 60), false},
        Row{"down_a", "sa", tank(Facing::left, 4, 64), false},
        Row{"down_d", "sd", tank(Facing::right, 12, 64), false},
        Row{"down_other", "sx", tank(Facing::down, 8, 64), false},

        Row{"left_space", "a ", tank(Facing::left, 0, 56), true},
        Row{"left_a", "aa", tank(Facing::left, 0, 56), false},
        Row{"left_w", "aw", tank(Facing::up, 0, 52), false},
        Row{"left_s", "as", tank(Facing::down, 0, 56), false}, // over the left-facing one
        Row{"left_d", "ad", tank(Facing::right, 4, 56), false},
        Row{"left_other", "ax", tank(Facing::left, 0, 56), false},

        Row{"right_space", "d ", tank(Facing::right, 16, 56), true},
        Row{"right_d", "dd", tank(Facing::right, 16, 56), false},
        Row{"right_w", "dw", tank(Facing::up, 16, 52), false},
        Row{"right_s", "ds", tank(Facing::right, 16, 56), false}, // still looks right-facing
        Row{"right_a", "da", tank(Facing::right, 16, 56), false}, // still looks right-facing
        Row{"right_other", "dx", tank(Facing::right, 16, 56), false},

        // The key after a turn that left the old facing on screen shows the new one.
        Row{"right_s_then_other", "dsx", tank(Facing::down, 16, 60), false},
        Row{"right_s_then_d", "dsd", tank(Facing::right, 20, 60), false},
        Row{"left_s_then_other", "asx", tank(Facing::down, 0, 60), false},
        Row{"down_a_then_d", "sad", tank(Facing::right, 4, 64), false}),
    rowName);

} // namespace
} // namespace e2e
