#include "damage.h"
#include "play_through.h"

#include <X11/keysym.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// The stop sign's red, as a browser draws it: strongly red, little green or blue.
bool isStopRed(std::uint32_t pixel) {
    const auto r = static_cast<int>(pixel >> 16 & 0xff);
    const auto g = static_cast<int>(pixel >> 8 & 0xff);
    const auto b = static_cast<int>(pixel & 0xff);
    return r >= 150 && g <= 90 && b <= 90;
}

// The stop sign on the screen: the box round the red pixels, when they make one solid shape
// of an icon's size; nothing when there are none or they do not.
std::optional<Rect> stopSign(const Image& image) {
    int count = 0, minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (isStopRed(image.at(x, y))) {
                ++count;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    const Rect box{minX, minY, maxX - minX + 1, maxY - minY + 1};
    const bool iconSized = box.width >= 12 && box.width <= 96 && box.height >= 12 &&
                           box.height <= 96 && 2 * count >= box.width * box.height;
    return iconSized ? std::optional(box) : std::nullopt;
}

// Dark pixels (text) in a band to the right of the stop sign: its message.
int textPixelsBeside(const Image& image, const Rect& sign) {
    int count = 0;
    const int right = std::min(image.width, sign.x + sign.width + 600);
    const int top = std::max(0, sign.y - sign.height);
    const int bottom = std::min(image.height, sign.y + 2 * sign.height);
    for (int y = top; y < bottom; ++y) {
        for (int x = sign.x + sign.width; x < right; ++x) {
            const std::uint32_t p = image.at(x, y);
            if ((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff) < 3 * 96) {
                ++count;
            }
        }
    }
    return count;
}

bool showsTheErrorBox(const Image& image) {
    const auto sign = stopSign(image);
    return sign && textPixelsBeside(image, *sign) >= 20;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& start) {
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    return found;
}

class DamagedPage : public PlayThrough, public ::testing::WithParamInterface<Damage> {
protected:
    // The browser's window, once the window manager has taken it on.
    bool waitForTheWindow() {
        const pid_t pid = tankProcess().pid();
        return pollUntil(
            [&] {
                const auto windows = desktop().managedWindowsOf(pid);
                if (!windows.empty()) {
                    watch(windows.front());
                }
                return !windows.empty() || !tankProcess().running();
            },
            kStartPatience);
    }
};

// Guards a page whose stored data is damaged: the error box comes up in the page with the
// message that names what is damaged and a stop sign, no game starts, a key typed meanwhile
// reaches nothing, and OK takes the box away.
TEST_P(DamagedPage, ShowsTheErrorBoxNamingItAndNoGame) {
    const Damage& damage = GetParam();
    if (!inBrowser()) {
        GTEST_SKIP() << "a program's error box is a window of its own (DamagedStart)";
    }
    ASSERT_TRUE(launchTank({}, {{"TANK_TEST_DAMAGE", damage.hook}}));
    ASSERT_TRUE(waitForTheWindow()) << "the browser's window never came up";

    std::vector<std::string> errors;
    ASSERT_TRUE(pollUntil(
        [&] {
            errors = linesStartingWith(traceLines(), "error ");
            return !errors.empty();
        },
        kStartPatience))
        << "the trace has no error line";
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("error stored layout, line ", 0), 0u) << errors[0];
    for (const std::string& said : damage.said) {
        EXPECT_NE(errors[0].find(said), std::string::npos) << errors[0] << "\nexpected: " << said;
    }
    ASSERT_TRUE(waitForScene([&](const Scene&) { return showsTheErrorBox(lastImage()); },
                             "the error box: a stop sign and its message"));
    EXPECT_TRUE(savePng(lastImage(), artefact(".box.png")));

    // Letters, which neither answer the box nor may reach a game.
    ASSERT_TRUE(pollUntil([&] { return desktop().hasKeyboardFocus(window()); }, kPatience));
    for (const char key : std::string("wasd")) {
        desktop().tap(static_cast<KeySymbol>(key)); // a lower-case letter's keysym is its code
    }
    desktop().tap(XK_Return);
    EXPECT_TRUE(waitForScene(
        [&](const Scene& scene) { return !showsTheErrorBox(lastImage()) && scene.sprites.empty(); },
        "the box gone after OK, and no game"));
    const auto lines = traceLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "create"), 0) << "the game's form was made";
    EXPECT_TRUE(linesStartingWith(lines, "key ").empty()) << "a key reached the game";
}

INSTANTIATE_TEST_SUITE_P(StoredData, DamagedPage, storedDamage(), damageName);

using TimersRunOut = PlayThrough;

std::size_t countOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Guards the error box over a game that goes on: with one system timer, a shot up takes it and
// a shot left finds none; the box says so, the shell flying up ticks on under it, a key typed
// while it is open never reaches the game, and after OK play goes on.
TEST_F(TimersRunOut, TheBoxComesOverTheGameWhichGoesOnAndGetsNoKeys) {
    if (!inBrowser()) {
        GTEST_SKIP() << "the programs' error box over the game is tested in tests/faults";
    }
    if (launcher().browser() == Browser::webkit) {
        GTEST_SKIP() << "a fault of the page in WebKit: JavaScriptCore hands the handler's error "
                        "to the entry point's catch, whose box writes no \"error Not enough timers "
                        "available\" to the trace";
    }
    ASSERT_TRUE(startTank({}, {{"TANK_TEST_TIMER_POOL", "1"}}));
    ASSERT_TRUE(type(" "));
    const auto ticksAtLeast = [&](std::size_t count) {
        return pollUntil([&] { return countOf(traceLines(), "tick Tgore") >= count; }, kPatience);
    };
    ASSERT_TRUE(ticksAtLeast(5)) << "the shell fired up never flew";
    ASSERT_TRUE(type("a "));
    ASSERT_TRUE(pollUntil(
        [&] { return countOf(traceLines(), "error Not enough timers available") == 1; }, kPatience))
        << "the error box was not given the message \"Not enough timers available\"";
    ASSERT_TRUE(waitForScene([&](const Scene&) { return showsTheErrorBox(lastImage()); },
                             "the error box: a stop sign and its message"));
    EXPECT_TRUE(savePng(lastImage(), artefact(".box.png")));

    // The game goes on under the box: the shell flying up keeps ticking.
    EXPECT_TRUE(ticksAtLeast(countOf(traceLines(), "tick Tgore") + 10))
        << "no tick while the error box was open";
    // A character typed now belongs to the box; then OK.
    desktop().tap(XK_x);
    desktop().tap(XK_Return);
    ASSERT_TRUE(waitForScene([&](const Scene&) { return !showsTheErrorBox(lastImage()); },
                             "the box gone after OK"));
    EXPECT_EQ(countOf(traceLines(), "key 120"), 0u)
        << "a character typed into the error box reached the game";

    // Play goes on: characters are handled again, and a shot that needs no new timer flies.
    ASSERT_TRUE(type("w "));
    EXPECT_TRUE(ticksAtLeast(countOf(traceLines(), "tick Tgore") + 10))
        << "the shell fired up after OK did not fly";
    EXPECT_EQ(countOf(traceLines(), "error Not enough timers available"), 1u)
        << "a timer that was still running was started again";
}

} // namespace
} // namespace e2e
