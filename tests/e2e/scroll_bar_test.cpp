#include "play_through.h"

#include <cmath>
#include <optional>
#include <string>

namespace e2e {
namespace {

enum class Bar { horizontal, vertical };

// A shot that flies past an edge of the page and so brings up the bar along it, at a density.
struct BarCase {
    const char* name;
    const char* keys;
    Bar bar;
    double density;
};

void PrintTo(const BarCase& bar, std::ostream* out) {
    *out << '"' << bar.keys << "\" at " << bar.density;
}

std::string barName(const ::testing::TestParamInfo<BarCase>& info) {
    return info.param.name;
}

// The line step of the window's bars, in device pixels at every density.
constexpr int kLineStep = 8;

// How much of a browser's viewport may lie beyond the window's edge, unseen: at a density that
// does not divide the window's size, Chromium rounds its viewport up by a CSS pixel or so.
constexpr int kUnseenEdge = 2;

// The part of the client area that is not background, when it is a strip along the whole
// bottom (horizontal) or right (vertical) edge, as thick as the bar or less by what the browser
// may leave unseen: the bar alone.
std::optional<Rect> barAlone(const Scene& scene, const Image& image, Bar bar, int thickness) {
    const Rect& stray = scene.strayBounds;
    const auto thickEnough = [&](int seen) {
        return seen <= thickness && seen >= thickness - kUnseenEdge;
    };
    const bool alongTheEdge =
        bar == Bar::horizontal
            ? stray.x == 0 && stray.width == image.width && thickEnough(stray.height) &&
                  stray.y + stray.height == image.height
            : stray.y == 0 && stray.height == image.height && thickEnough(stray.width) &&
                  stray.x + stray.width == image.width;
    return scene.strayPixels > 0 && alongTheEdge ? std::optional(stray) : std::nullopt;
}

class ScrollBarArrows : public PlayThrough, public ::testing::WithParamInterface<BarCase> {
protected:
    // Clicks the middle of the square at one end of the bar, measured from the bar's inner
    // edge and from the window's (what lies beyond that is within the square all the same).
    void clickArrow(const Rect& seen, Bar bar, int thickness, bool farEnd) {
        const auto client = desktop().clientRect(window());
        ASSERT_TRUE(client) << "the page's window is gone";
        const int half = thickness / 2;
        const int across = (bar == Bar::horizontal ? seen.y : seen.x) + half;
        const int length = bar == Bar::horizontal ? client->width : client->height;
        const int along = farEnd ? length - 1 - half + kUnseenEdge / 2 : half;
        const int x = bar == Bar::horizontal ? along : across;
        const int y = bar == Bar::horizontal ? across : along;
        desktop().click(client->x + x, client->y + y);
    }

    bool waitForTheTank(const Found& tankSeen, const std::string& when) {
        return waitForScene(
            [&](const Scene& scene) {
                return scene.ofKind(Kind::tank) == std::vector<Found>{tankSeen};
            },
            describe(tankSeen) + " alone among the tanks " + when);
    }
};

// Guards the page's own scroll bars: a shell past an edge brings up the bar along it, 17 CSS
// pixels thick at the screen's density (rounded to device pixels), and a click on the arrow at
// either end moves the view by the line step, the tank with it, and back.
TEST_P(ScrollBarArrows, AnArrowClickMovesTheViewByTheLineStep) {
    const BarCase& c = GetParam();
    if (!inBrowser()) {
        GTEST_SKIP() << "the desktops' bars are the toolkit's, of its own thickness";
    }
    if (const char* why = whyNoDensity(c.density)) {
        GTEST_SKIP() << why;
    }
    setDensity(c.density);
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(type(c.keys));
    const int thickness = static_cast<int>(std::lround(17 * c.density));
    Rect bar;
    Found tankSeen{};
    ASSERT_TRUE(waitForScene(
        [&](const Scene& scene) {
            const auto found = barAlone(scene, lastImage(), c.bar, thickness);
            const auto tanks = scene.ofKind(Kind::tank);
            if (!found || tanks.size() != 1) {
                return false;
            }
            bar = *found;
            tankSeen = tanks[0];
            return true;
        },
        "a bar " + std::to_string(thickness) + " pixels thick along the " +
            (c.bar == Bar::horizontal ? "bottom" : "right") + " edge and one tank"));

    Found moved = tankSeen;
    (c.bar == Bar::horizontal ? moved.box.x : moved.box.y) -= kLineStep;
    ASSERT_NO_FATAL_FAILURE(clickArrow(bar, c.bar, thickness, true));
    EXPECT_TRUE(waitForTheTank(moved, "after a click on the arrow at the far end"));
    ASSERT_NO_FATAL_FAILURE(clickArrow(bar, c.bar, thickness, false));
    EXPECT_TRUE(waitForTheTank(tankSeen, "after a click on the arrow at the near end"));
}

INSTANTIATE_TEST_SUITE_P(ShellsPastTheEdges, ScrollBarArrows,
                         ::testing::Values(BarCase{"right", "d ", Bar::horizontal, 1},
                                           BarCase{"down", "s ", Bar::vertical, 1},
                                           BarCase{"right_at_2", "d ", Bar::horizontal, 2},
                                           BarCase{"down_at_1_25", "s ", Bar::vertical, 1.25}),
                         barName);

} // namespace
} // namespace e2e
