#include "fakes.h"
#include "net_effect_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>

namespace game::testing {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

using Flags = std::array<std::uint8_t, 4>;

// The sets of flags that can occur: each single flag, and the pairs a turn towards an earlier
// section leaves until the next key.
const std::set<Flags> kReachableFlags{
    {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 0, 0},
    {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
};

void expectInvariants(const PlayfieldState& state, std::size_t event) {
    EXPECT_LE(std::count(state.timers.begin(), state.timers.end(), true), 1) << "event " << event;
    EXPECT_TRUE(kReachableFlags.contains(state.flags)) << "event " << event;
}

struct Scenario {
    std::uint32_t seed;
    std::int32_t windowTop;
    std::int32_t startLeft, startTop; // where the tank and the shells begin
};

class Differential : public ::testing::TestWithParam<Scenario> {};

// Guards the handlers as a whole against an independent model: long random games of all 256
// characters and of ticks, compared sprite by sprite, timer by timer and flag by flag.
TEST_P(Differential, HandlersMatchTheNetEffectModelAfterEveryEvent) {
    const Scenario& s = GetParam();
    PlayfieldFixture f;
    f.window.top = s.windowTop;
    for (SpriteName name :
         {SpriteName::tan1, SpriteName::bu1, SpriteName::bu2, SpriteName::bu3, SpriteName::bu4}) {
        f.playfield.sprite(name).setLeft(s.startLeft);
        f.playfield.sprite(name).setTop(s.startTop);
    }
    NetEffectModel model(f.playfield.state());
    std::mt19937 random(s.seed);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> percent(0, 99);
    static constexpr std::string_view kGameKeys = "wasd ";

    constexpr std::size_t kEvents = 20'000;
    for (std::size_t event = 0; event < kEvents; ++event) {
        const int roll = percent(random);
        if (roll < 40) {
            for (Direction d : kDirections) {
                if (f.playfield.timer(d).Enabled()) {
                    f.playfield.tick(d);
                }
            }
            model.tick();
        } else {
            const char key = roll < 85 ? kGameKeys[static_cast<std::size_t>(anyByte(random)) % 5]
                                       : static_cast<char>(anyByte(random));
            f.playfield.FormKeyPress(key);
            model.key(key, f.window.top);
        }
        ASSERT_EQ(f.playfield.state(), model.state()) << "seed " << s.seed << ", event " << event;
        expectInvariants(f.playfield.state(), event);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, Differential,
                         ::testing::Values(Scenario{1, 0, 8, 56}, Scenario{2, 19, 8, 56},
                                           Scenario{3, 117, 8, 56}, Scenario{4, -300, 900, 300},
                                           Scenario{5, 117, -40, 100},
                                           Scenario{6, kMin, kMax - 30, kMax - 30},
                                           Scenario{7, kMax, kMin + 30, kMin + 30},
                                           Scenario{8, 0, kMax - 500, kMin + 500},
                                           Scenario{9, 400, 955, 117}),
                         [](const auto& game) { return "seed" + std::to_string(game.param.seed); });

// Guards placements against scrolling inside a setter: the window may shift every sprite from
// inside a notification, and every relation to the tank must still come out exact.
TEST(Scrolling, ShiftsDuringNotificationsKeepPlacementsRelativeToTheTank) {
    PlayfieldFixture shifted;
    PlayfieldFixture still;
    std::int32_t totalDx = 0, totalDy = 0;
    shifted.observer.onChange = [&](const Sprite&) {
        shifted.playfield.scrollBy(-8, 3);
        totalDx -= 8;
        totalDy += 3;
    };
    // Timers are not compared: the launch checks compare with fixed numbers and so, as they
    // should, see the shifted coordinates.
    std::mt19937 random(42);
    static constexpr std::string_view kKeys = "wasd x";
    for (int event = 0; event < 5'000; ++event) {
        const char key = kKeys[static_cast<std::size_t>(random()) % kKeys.size()];
        shifted.type({&key, 1});
        still.type({&key, 1});
        const PlayfieldState a = shifted.playfield.state();
        const PlayfieldState b = still.playfield.state();
        for (std::size_t i = 0; i < a.sprites.size(); ++i) {
            ASSERT_EQ(a.sprites[i].Left - totalDx, b.sprites[i].Left) << "event " << event;
            ASSERT_EQ(a.sprites[i].Top - totalDy, b.sprites[i].Top) << "event " << event;
            ASSERT_EQ(a.sprites[i].Visible, b.sprites[i].Visible) << "event " << event;
        }
        ASSERT_EQ(a.flags, b.flags);
    }
}

} // namespace
} // namespace game::testing
