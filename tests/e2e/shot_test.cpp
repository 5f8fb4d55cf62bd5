#include "play_through.h"

#include <X11/keysym.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace e2e {
namespace {

// A shot as the player fires it: the keys that turn and place the tank, then the space bar,
// and the tank picture seen while the shell flies.
struct Shot {
    const char* name;
    std::string keys;
    Facing direction;
    Found tankSeen;
};

void PrintTo(const Shot& shot, std::ostream* out) {
    *out << describe(shot.direction) << " from " << describe(shot.tankSeen);
}

std::string shotName(const ::testing::TestParamInfo<Shot>& info) {
    return info.param.name;
}

// How far the shell has flown from its start box, if it lies on the line of a shot from the
// tank; nothing if it is off that line.
std::optional<int> distanceFlown(const Found& shellSeen, const Rect& tankBox) {
    const Rect& s = shellSeen.box;
    switch (shellSeen.facing) {
    case Facing::up:
        return s.x == tankBox.x + 20 ? std::optional(tankBox.y - s.y) : std::nullopt;
    case Facing::down:
        return s.x == tankBox.x + 20 ? std::optional(s.y - (tankBox.y + 41)) : std::nullopt;
    case Facing::left:
        return s.y == tankBox.y + 20 ? std::optional(tankBox.x - s.x) : std::nullopt;
    case Facing::right:
        return s.y == tankBox.y + 20 ? std::optional(s.x - (tankBox.x + 41)) : std::nullopt;
    }
    return std::nullopt;
}

// Far enough from the edge it flies to for the shell to be seen several times on its way.
const std::string kLowDown = "s" + std::string(135, 's') + "w"; // tank at 8, 600 facing up
const std::string kFarRight = std::string(200, 'd') + "a";      // tank at 808, 56 facing left

class ShotFlight : public PlayThrough, public ::testing::WithParamInterface<Shot> {
protected:
    // Watches the shell until it has been seen at three places; each must be one shell only, of
    // the shot's direction, on the shot's line, whole steps of 10 pixels beyond its start, each
    // further than the one before, with the tank standing still.
    void watchFlight(const Shot& shot) {
        std::vector<int> distances;
        std::string problem;
        Scene scene;
        const bool flew = pollUntil(
            [&] {
                scene = look();
                if (scene.ofKind(Kind::tank) != std::vector<Found>{shot.tankSeen}) {
                    problem = "the tank is not " + describe(shot.tankSeen);
                    return true;
                }
                const auto shells = scene.ofKind(Kind::shell);
                if (shells.size() > 1) {
                    problem = "more than one shell";
                    return true;
                }
                if (shells.empty()) {
                    return false; // not yet fired, or between two pictures
                }
                const auto flown = distanceFlown(shells[0], shot.tankSeen.box);
                if (shells[0].facing != shot.direction || !flown) {
                    problem = "a shell off the line of the shot";
                } else if (*flown <= 0 || *flown % 10 != 0) {
                    problem = "a shell " + std::to_string(*flown) + " px from its start";
                } else if (!distances.empty() && *flown < distances.back()) {
                    problem = "a shell flying backwards";
                } else if (distances.empty() || *flown > distances.back()) {
                    distances.push_back(*flown);
                }
                return !problem.empty() || distances.size() >= 3;
            },
            kPatience, 1ms);
        std::ostringstream flown;
        for (int d : distances) {
            flown << d << " px, ";
        }
        EXPECT_TRUE(flew && problem.empty())
            << (flew ? problem : "the shell was not seen flying") << "; seen at " << flown.str()
            << "then the screen showed: " << describe(scene);
    }
};

// Guards the flight in every direction: the shell starts where the tank's gun is, flies 10
// pixels a tick in a straight line, and is the only shell on screen.
TEST_P(ShotFlight, ShellFliesAlongItsLineInStepsOfTen) {
    const Shot& shot = GetParam();
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(type(shot.keys));
    ASSERT_TRUE(type(" "));
    // The key is handled before the window repaints: wait for the tank's picture first.
    ASSERT_TRUE(waitForScene(
        [&](const Scene& scene) {
            return scene.ofKind(Kind::tank) == std::vector<Found>{shot.tankSeen};
        },
        describe(shot.tankSeen) + " alone among the tanks"));
    watchFlight(shot);
}

INSTANTIATE_TEST_SUITE_P(
    EveryDirection, ShotFlight,
    ::testing::Values(Shot{"up", kLowDown, Facing::up, tank(Facing::up, 8, 600)},
                      Shot{"down", "s", Facing::down, tank(Facing::down, 8, 64)},
                      Shot{"left", kFarRight, Facing::left, tank(Facing::left, 808, 56)},
                      Shot{"right", "d", Facing::right, tank(Facing::right, 16, 56)}),
    shotName);

using Shots = PlayThrough;

// The bottom strip of the client area that is not background, when it spans the whole width.
std::optional<Rect> fullWidthStripAtTheBottom(const Scene& scene, const Image& image) {
    const Rect& stray = scene.strayBounds;
    if (scene.strayPixels == 0 || stray.x != 0 || stray.width != image.width ||
        stray.y + stray.height != image.height) {
        return std::nullopt;
    }
    return stray;
}

// Guards the automatic scroll bar: once a shell flying right passes the right edge, the bottom
// strip of the client area becomes a horizontal scroll bar, and the playfield stays in place.
TEST_F(Shots, RightShotBringsUpTheHorizontalScrollBar) {
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(type("d"));
    ASSERT_TRUE(waitForOnly({tank(Facing::right, 12, 56)}));
    ASSERT_TRUE(type(" "));
    EXPECT_TRUE(waitForScene(
        [&](const Scene& scene) {
            const auto strip = fullWidthStripAtTheBottom(scene, lastImage());
            return strip && strip->height >= 8 && strip->height <= 40 &&
                   scene.sprites == std::vector<Found>{tank(Facing::right, 16, 56)};
        },
        "a scroll bar along the bottom and the tank right-facing at (16, 56) alone", 10s));
}

// Guards the stop of a shell flying up: "s" turns the tank down, and the shell stops where it
// is and stays in view.
TEST_F(Shots, UpShotStoppedByS) {
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(type(kLowDown));
    ASSERT_TRUE(type(" "));
    Scene flying;
    ASSERT_TRUE(waitForScene(
        [](const Scene& scene) {
            const auto shells = scene.ofKind(Kind::shell);
            return shells.size() == 1 && shells[0].box.y <= 600 - 30;
        },
        "the shell three steps up", kPatience, &flying));
    ASSERT_TRUE(type("s"));
    Scene stopped;
    ASSERT_TRUE(waitForScene(
        [](const Scene& scene) {
            return scene.ofKind(Kind::tank) == std::vector<Found>{tank(Facing::down, 8, 604)} &&
                   scene.ofKind(Kind::shell).size() == 1;
        },
        "the tank facing down at (8, 604) and one shell", kPatience, &stopped));
    const Found shellStopped = stopped.ofKind(Kind::shell)[0];
    EXPECT_EQ(shellStopped.facing, Facing::up);
    EXPECT_EQ(shellStopped.box.x, 28);
    EXPECT_LE(shellStopped.box.y, flying.ofKind(Kind::shell)[0].box.y);
    // A stopped shell is a thing that does not happen: watch it for 30 tick periods.
    Scene later;
    const bool moved = pollUntil(
        [&] {
            later = look();
            return later.sprites != stopped.sprites;
        },
        300ms, 20ms);
    EXPECT_FALSE(moved) << "the stopped shell moved on: " << describe(later);
    const auto lines = traceLines();
    const auto key = std::find(lines.rbegin(), lines.rend(), "key 115");
    ASSERT_NE(key, lines.rend());
    EXPECT_EQ(key, lines.rbegin()) << "the shell's timer ticked after the key: " << lines.back();
}

} // namespace
} // namespace e2e
