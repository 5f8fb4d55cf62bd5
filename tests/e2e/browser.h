#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// The browsers the page is played in: Debian's Chromium and Firefox ESR.
enum class Browser { chromium, firefox };

// The names TANK_E2E_BROWSER takes ("chromium", "firefox"); throws on one it does not know.
Browser browserNamed(const std::string& name);
const char* nameOf(Browser browser);

// Makes a fresh profile in the folder and returns the command line that opens the page at the
// URL in it as a player sees it: Chromium's window of the page alone (--app) maximized in the
// window manager's frame, Firefox filling the screen (--kiosk). Both are kept quiet (no first-run
// pages, updates, telemetry or default-browser questions) and shown at `density` × 96 pixels
// per inch.
std::vector<std::string> openPageCommand(Browser browser, const std::string& url,
                                         const std::filesystem::path& profile, double density);

} // namespace e2e
