#include "damage.h"
#include "play_through.h"

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

class DamagedStart : public PlayThrough, public ::testing::WithParamInterface<Damage> {};

// Guards a start that cannot read its stored data: the error box comes up under the
// application's title with the message that names what is damaged, no game window comes, the
// program waits for OK, and after OK it ends with status 1 and leaves nothing on screen (no
// crash dialog of the system's).
TEST_P(DamagedStart, ShowsTheErrorBoxNamingItAndEndsWithOneAfterOk) {
    const Damage& damage = GetParam();
    ASSERT_TRUE(launchTank({}, {{"TANK_TEST_DAMAGE", damage.hook}}));
    const pid_t pid = tankProcess().pid();
    WindowId box = 0;
    const bool shown = pollUntil(
        [&] {
            const auto windows = desktop().managedWindowsOf(pid);
            box = windows.empty() ? 0 : windows.front();
            return box != 0 || !tankProcess().running();
        },
        kStartPatience);
    ASSERT_TRUE(shown && box != 0) << "no error box came up; the program "
                                   << (tankProcess().running() ? "still runs" : "has ended");
    EXPECT_EQ(desktop().managedWindowsOf(pid).size(), 1u) << "a window besides the error box";
    EXPECT_EQ(desktop().text(box, "WM_NAME").value_or("(none)"), "tank");

    const auto lines = traceLines();
    const auto error = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("error ", 0) == 0;
    });
    ASSERT_NE(error, lines.end()) << "the trace has no error line";
    EXPECT_EQ(error->rfind("error stored layout, line ", 0), 0u) << *error;
    for (const std::string& said : damage.said) {
        EXPECT_NE(error->find(said), std::string::npos) << *error << "\nexpected: " << said;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "create"), 0) << "the game's form was made";

    // The box stays until it is answered, with the keyboard its own.
    ASSERT_TRUE(pollUntil([&] { return desktop().hasKeyboardFocus(box); }, kPatience))
        << "the error box does not have the keyboard";
    const auto client = desktop().clientRect(box);
    ASSERT_TRUE(client);
    const Image picture = desktop().capture(box, {0, 0, client->width, client->height});
    EXPECT_TRUE(savePng(picture, artefact(".box.png")));
    EXPECT_TRUE(tankProcess().running()) << "the program ended with the box open";

    desktop().tap(XK_Return);
    ASSERT_TRUE(tankProcess().waitForExit(kPatience)) << "OK did not end the program";
    EXPECT_EQ(tankProcess().exitCode(), 1);
    // A crash would bring up the system's own dialog, as a window of another process.
    std::vector<WindowId> left;
    pollUntil(
        [&] {
            left = desktop().clients();
            return left.empty();
        },
        1s);
    EXPECT_TRUE(left.empty()) << left.size() << " windows are left on the desktop";
}

INSTANTIATE_TEST_SUITE_P(StoredData, DamagedStart, storedDamage(), damageName);

} // namespace
} // namespace e2e
