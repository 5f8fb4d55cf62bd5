#pragma once

#include "child_process.h"
#include "desktop.h"
#include "launcher.h"
#include "sprite_finder.h"
#include "web_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// How long a scenario waits for what it expects: what comes in time ends the wait at once, so
// the bounds are generous for a busy machine (the tests may share two cores with a build).
constexpr std::chrono::milliseconds kPatience = 10s;
// A program starting on a busy machine, Qt and all.
constexpr std::chrono::milliseconds kStartPatience = 30s;
// Longer than Firefox ignores the keyboard on a page just shown, also on a busy machine.
constexpr std::chrono::milliseconds kFirefoxDeafStart = 500ms;

inline Found tank(Facing facing, int x, int y) {
    return {Kind::tank, facing, {x, y, 41, 41}};
}

// A window's frame for a failure message: "(197, 117) 696x480", or "no frame".
std::string describe(const std::optional<Rect>& frame);
inline std::string describe(const Rect& frame) {
    return describe(std::optional<Rect>(frame));
}

// Exactly these sprites, and the background everywhere else.
bool showsOnly(const Scene& scene, std::vector<Found> expected);

// A fresh game for each scenario on the desktop that the whole run shares: it starts the
// program (or opens the page in a fresh browser), waits until its window is maximized (a
// browser's may fill the screen instead), active and showing the start, and afterwards ends it
// and keeps the last screenshot, its output and its trace as artefacts.
class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static Desktop& desktop();
    static const Launcher& launcher();
    // Whether the program under test is the Windows one, run by Wine.
    static bool underWine();
    // Whether it is the web page, in a browser.
    static bool inBrowser();

    // The screen's density for the starts that follow, as a multiple of 96 pixels per inch: the
    // browser's device pixel ratio. Only a browser is told it.
    void setDensity(double density) { density_ = density; }
    // Why the browser cannot show the page at that density; nothing if it can.
    static const char* whyNoDensity(double density);

    // Starts the program with extra arguments and changes to its environment (as launchTank);
    // false (with a failure recorded) if its window did not come up maximized and active.
    bool startTank(const std::vector<std::string>& arguments = {},
                   const std::vector<std::pair<std::string, std::string>>& changes = {});
    // Only starts the program, with the desktop's environment and these changes (an empty
    // value removes a variable); false (with a failure recorded) if it could not. The page takes
    // no arguments, and its TANK_ variables come in its address, as its query.
    bool launchTank(const std::vector<std::string>& arguments,
                    const std::vector<std::pair<std::string, std::string>>& changes = {});
    // The same with a command line of the launcher's (Launcher::commandMinimizedByLauncher).
    bool launchTankWith(const std::vector<std::string>& command,
                        const std::vector<std::pair<std::string, std::string>>& changes = {});
    ChildProcess& tankProcess() { return tank_; }
    WindowId window() const { return window_; }
    // The window that look() reads, for a start that did not wait for it.
    void watch(WindowId window) { window_ = window; }

    // The client area now, with the sprites found on it; kept as the scenario's artefact.
    Scene look();
    const Image& lastImage() const { return lastImage_; }
    // Waits until the client area shows what the check wants; on time-out records a failure
    // that says what the screen showed instead.
    bool waitForScene(const std::function<bool(const Scene&)>& check, std::string_view expectation,
                      std::chrono::milliseconds limit = kPatience, Scene* last = nullptr);
    bool waitForOnly(const std::vector<Found>& expected,
                     std::chrono::milliseconds limit = kPatience);

    // Types the characters (lower-case letters, space) and waits until the program has handled
    // them all, by its trace.
    ::testing::AssertionResult type(std::string_view keys);
    // Waits until the trace holds at least so many key lines.
    ::testing::AssertionResult waitForKeyCount(std::size_t count,
                                               std::chrono::milliseconds limit = kPatience);

    std::vector<std::string> traceLines() const;
    std::vector<int> tracedKeys() const;
    std::string tracedKeysText() const;

    std::filesystem::path artefact(std::string_view suffix) const;

private:
    std::string scenarioName() const;
    std::string whatTheDesktopHas();
    // The desktop's environment for the program, with these changes; nothing (with a failure
    // recorded) if it cannot be made.
    std::optional<std::vector<std::pair<std::string, std::string>>>
    programEnvironment(const std::vector<std::pair<std::string, std::string>>& changes);
    bool openPage(const std::vector<std::pair<std::string, std::string>>& changes);

    std::filesystem::path runtimeFolder_;
    std::filesystem::path browserFolder_; // the browser's profile and home
    WebServer webServer_;
    double density_ = 1;
    std::filesystem::path tracePath_;
    ChildProcess tank_;
    WindowId window_ = 0;
    Image lastImage_;
};

} // namespace e2e
