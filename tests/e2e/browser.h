#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The browsers the page is played in: Debian's Chromium, Firefox ESR, and WebKitGTK's
// MiniBrowser (the engine of Safari and of every browser on iPhone and iPad).
enum class Browser { chromium, firefox, webkit };

// What a scenario must know of a browser to judge the page in it.
struct BrowserTraits {
    Browser browser;
    // Its name in TANK_E2E_BROWSER, the artefacts' folder and the scenarios' names.
    const char* name;
    // The title its window bears for a page titled "tank".
    const char* windowTitle;
    // Whether it shows the page on the whole screen (never maximized, and never restored)
    // rather than in a maximized window.
    bool fillsTheScreen;
    // Why it cannot show the page at a density that is not a whole number; nothing if it can.
    const char* noFractionalDensity;
    // Whether the player leaves its full screen with F11 (MiniBrowser's; Firefox's kiosk has
    // no way out).
    bool leavesFullScreenByF11;
    // Whether its window, once out of full screen, shows its own toolbar above the page.
    bool toolbarOutOfFullScreen;
    // Whether it drops what is typed into the page in its first frames on screen.
    bool deafAtFirst;
};

// Every browser the tests know, in the order of the enumeration.
std::span<const BrowserTraits> browsers();
const BrowserTraits& traitsOf(Browser browser);

// The names TANK_E2E_BROWSER takes ("chromium", "firefox", "webkit"); throws on one it does not
// know.
Browser browserNamed(const std::string& name);
const char* nameOf(Browser browser);

// How a browser is started on the page.
struct PageStart {
    std::vector<std::string> command;
    // Set in its environment on top of the desktop's.
    Environment environment;
};

// Makes a fresh profile in the folder and returns how to open the page at the URL in it as a
// player sees it: Chromium's window of the page alone (--app) maximized in the window manager's
// frame, Firefox (--kiosk) and MiniBrowser (-f) filling the screen. Each is kept quiet (no
// first-run pages, updates, telemetry or default-browser questions), writes the page's console
// to its output (the scenario's log) and shows the page at `density` × 96 pixels per inch.
// Throws when the browser is not installed.
PageStart openPageCommand(Browser browser, const std::string& url,
                          const std::filesystem::path& profile, double density);

} // namespace e2e
