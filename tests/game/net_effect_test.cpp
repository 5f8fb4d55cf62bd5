#include "fakes.h"
#include "net_effect_model.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {
namespace {

struct NetEffectCase {
    Direction facing;
    char key;
    std::int32_t x, y; // the tank before the key
};

std::string describe(const ::testing::TestParamInfo<NetEffectCase>& info) {
    static constexpr std::array<const char*, 4> kFacing{"up", "down", "left", "right"};
    const auto& c = info.param;
    std::string key = c.key == ' ' ? "space" : c.key == 'x' ? "other" : std::string(1, c.key);
    auto coordinate = [](std::int32_t v) {
        return v < 0 ? "m" + std::to_string(-v) : std::to_string(v);
    };
    return std::string(kFacing[indexOf(c.facing)]) + "_" + key + "_at_" + coordinate(c.x) + "_" +
           coordinate(c.y);
}

class NetEffect : public ::testing::TestWithParam<NetEffectCase> {
protected:
    PlayfieldFixture f;
};

// Guards every facing × key row: the tank's move, the picture on top, the flags, the down
// section's stop of a shell flying up, the shot and its launch check.
TEST_P(NetEffect, KeyEndsAsTheRowSays) {
    const auto& c = GetParam();
    static constexpr std::array<const char*, 4> kTurnTo{"", "s", "a", "d"};
    f.type(kTurnTo[indexOf(c.facing)]);
    f.playfield.tan1.setLeft(c.x);
    f.playfield.tan1.setTop(c.y);
    // A shell flying up, still below the window's top, shows whether the check runs.
    f.window.top = 117;
    f.playfield.bu1.setTop(500);
    f.playfield.Tgore.setEnabled(true);
    f.playfield.Tdole.setEnabled(false);
    f.playfield.Tlevo.setEnabled(false);
    f.playfield.Tdesno.setEnabled(false);

    NetEffectModel expected(f.playfield.state());
    expected.key(c.key, f.window.top);
    f.playfield.FormKeyPress(c.key);

    EXPECT_EQ(f.playfield.state(), expected.state());
}

std::vector<NetEffectCase> allRows() {
    std::vector<NetEffectCase> cases;
    // Away from the origin; then where each launch check holds a shot back or lets it go.
    const std::array<std::pair<std::int32_t, std::int32_t>, 5> positions{
        {{300, 200}, {-4, 50}, {0, 117}, {959, 116}, {963, 118}}};
    for (Direction facing : kDirections) {
        for (char key : {' ', 'w', 's', 'a', 'd', 'x'}) {
            for (auto [x, y] : positions) {
                cases.push_back({facing, key, x, y});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllRows, NetEffect, ::testing::ValuesIn(allRows()), describe);

// Guards the table's own spot checks, written out by hand so that the model cannot hide a
// shared mistake: a turn from a later section moves the tank twice.
TEST(NetEffectSpotChecks, TurnsFromTheStartMoveAsThePlayerSees) {
    struct Case {
        const char* keys;
        Box tan1;
        const char* shown;
        std::int32_t shownLeft, shownTop;
    };
    const Case cases[] = {
        {"d", {16, 56, 41, 41}, "tan4", 12, 56},
        {"sa", {0, 64, 41, 41}, "tan3", 4, 64},
        {"sad", {8, 64, 41, 41}, "tan4", 4, 64},
        {"s", {8, 64, 41, 41}, "tan2", 8, 60},
    };
    for (const auto& c : cases) {
        PlayfieldFixture f;
        f.type(c.keys);
        EXPECT_EQ(f.playfield.tan1.bounds(), c.tan1) << c.keys;
        int visibleTanks = 0;
        for (SpriteName name :
             {SpriteName::tan1, SpriteName::tan2, SpriteName::tan3, SpriteName::tan4}) {
            const Sprite& tank = f.playfield.sprite(name);
            if (!tank.Visible()) {
                continue;
            }
            ++visibleTanks;
            EXPECT_EQ(tank.name(), c.shown) << c.keys;
            EXPECT_EQ(tank.Left(), c.shownLeft) << c.keys;
            EXPECT_EQ(tank.Top(), c.shownTop) << c.keys;
        }
        EXPECT_EQ(visibleTanks, 1) << c.keys;
    }
}

} // namespace
} // namespace game::testing
