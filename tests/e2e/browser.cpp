#include "browser.h"

#include "child_process.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace e2e {

namespace {

// Firefox's settings for a browser that only shows the page: what it would otherwise open,
// ask or fetch at a first start. The density comes on top.
constexpr std::array<std::pair<std::string_view, std::string_view>, 31> kFirefoxSettings{{
    {"browser.shell.checkDefaultBrowser", "false"},
    {"browser.shell.skipDefaultBrowserCheck", "true"},
    {"browser.startup.homepage_override.mstone", "\"ignore\""},
    {"startup.homepage_welcome_url", "\"\""},
    {"startup.homepage_welcome_url.additional", "\"\""},
    {"startup.homepage_override_url", "\"\""},
    {"browser.aboutwelcome.enabled", "false"},
    {"datareporting.policy.dataSubmissionEnabled", "false"},
    {"datareporting.policy.firstRunURL", "\"\""},
    {"datareporting.healthreport.uploadEnabled", "false"},
    {"toolkit.telemetry.reportingpolicy.firstRun", "false"},
    {"app.update.disabledForTesting", "true"},
    {"app.update.auto", "false"},
    {"app.normandy.enabled", "false"},
    {"extensions.update.enabled", "false"},
    {"browser.sessionstore.resume_from_crash", "false"},
    {"toolkit.startup.max_resumed_crashes", "-1"},
    {"network.captive-portal-service.enabled", "false"},
    {"network.connectivity-service.enabled", "false"},
    {"browser.safebrowsing.update.enabled", "false"},
    // Its first round of background checks (add-ons, region, experiments) 30 s after the start
    // and its push server's retries, which would fall inside the bench's idle measurements.
    {"app.update.timerFirstInterval", "86400000"},
    {"extensions.systemAddon.update.enabled", "false"},
    {"extensions.getAddons.cache.enabled", "false"},
    {"browser.safebrowsing.downloads.remote.enabled", "false"},
    {"browser.region.update.enabled", "false"},
    {"browser.region.network.url", "\"\""},
    {"dom.push.connection.enabled", "false"},
    {"datareporting.usage.uploadEnabled", "false"},
    // A page that fills the screen shows no note about it.
    {"full-screen-api.warning.timeout", "0"},
    {"browser.translations.automaticallyPopup", "false"},
    // What the page writes to its console goes to the scenario's log.
    {"devtools.console.stdout.content", "true"},
}};

std::string decimal(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// WebKitGTK keeps its browser under the library folder, whose name has the platform's triplet
// on Debian (/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1); elsewhere it may be under libexec.
std::string miniBrowser() {
    std::vector<std::filesystem::path> candidates;
#ifdef TANK_E2E_LIBRARY_ARCHITECTURE
    candidates.push_back(std::filesystem::path("/usr/lib") / TANK_E2E_LIBRARY_ARCHITECTURE);
#endif
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error)) {
        candidates.push_back(entry.path());
    }
    candidates.emplace_back("/usr/libexec");
    candidates.emplace_back("/usr/lib");
    for (const auto& folder : candidates) {
        const auto program = folder / "webkit2gtk-4.1" / "MiniBrowser";
        if (access(program.c_str(), X_OK) == 0) {
            return program.string();
        }
    }
    throw std::runtime_error("WebKitGTK's MiniBrowser is not installed (no "
                             "/usr/lib/<triplet>/webkit2gtk-4.1/MiniBrowser; scripts/setup "
                             "installs libwebkit2gtk-4.1-0)");
}

PageStart chromium(const std::string& url, const std::filesystem::path& profile, double density) {
    // The page's window keeps the window manager's frame and title bar, as a program's does;
    // Chromium would draw its own in place of them.
    write(profile / "Default" / "Preferences", R"({"browser":{"custom_chrome_frame":false}})");
    // As root Chromium runs only without its sandbox; --test-type keeps the bar that warns of
    // that off the page.
    return {{
                findProgram("chromium"),
                "--app=" + url,
                "--start-maximized",
                "--no-sandbox",
                "--test-type",
                "--no-first-run",
                "--no-default-browser-check",
                "--disable-background-networking",
                "--disable-component-update",
                "--disable-sync",
                // The page's console, its uncaught errors included, goes to the scenario's log.
                "--enable-logging=stderr",
                "--force-device-scale-factor=" + decimal(density),
                "--user-data-dir=" + profile.string(),
            },
            {}};
}

PageStart firefox(const std::string& url, const std::filesystem::path& profile, double density) {
    std::ostringstream settings;
    for (const auto& [name, value] : kFirefoxSettings) {
        settings << "user_pref(\"" << name << "\", " << value << ");\n";
    }
    settings << "user_pref(\"layout.css.devPixelsPerPx\", \"" << decimal(density) << "\");\n";
    write(profile / "user.js", settings.str());
    return {
        {findProgram("firefox-esr"), "--no-remote", "--profile", profile.string(), "--kiosk", url},
        {}};
}

PageStart webkit(const std::string& url, const std::filesystem::path& profile, double density) {
    if (density != std::floor(density) || density < 1) {
        throw std::invalid_argument("WebKitGTK shows no density " + decimal(density) + ": " +
                                    traitsOf(Browser::webkit).noFractionalDensity);
    }
    // MiniBrowser keeps its data, its cache and its sockets where GLib's XDG folders say; the
    // runtime folder must be the user's alone.
    Environment environment;
    for (const auto& [variable, folder] :
         {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
          std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
        std::filesystem::create_directories(profile / folder);
        environment.emplace_back(variable, (profile / folder).string());
    }
    std::filesystem::permissions(profile / "runtime", std::filesystem::perms::owner_all);
    // GTK 3 scales its windows by whole numbers, which WebKit takes as the device pixel ratio;
    // GDK_DPI_SCALE would only zoom the page.
    environment.emplace_back("GDK_SCALE", decimal(density));
    environment.emplace_back("GDK_DPI_SCALE", "");
    return {{miniBrowser(), "--full-screen", "--enable-write-console-messages-to-stdout=true", url},
            environment};
}

constexpr std::array<BrowserTraits, 3> kBrowsers{{
    {.browser = Browser::chromium,
     .name = "chromium",
     .windowTitle = "tank",
     .fillsTheScreen = false,
     .noFractionalDensity = nullptr,
     .leavesFullScreenByF11 = false,
     .toolbarOutOfFullScreen = false,
     .deafAtFirst = false},
    {.browser = Browser::firefox,
     .name = "firefox",
     .windowTitle = "tank \u2014 Mozilla Firefox",
     .fillsTheScreen = true,
     .noFractionalDensity = nullptr,
     .leavesFullScreenByF11 = false,
     .toolbarOutOfFullScreen = false,
     .deafAtFirst = true},
    {.browser = Browser::webkit,
     .name = "webkit",
     .windowTitle = "tank",
     .fillsTheScreen = true,
     .noFractionalDensity =
         "GTK 3, WebKitGTK's toolkit, scales a window by whole numbers only (GDK_SCALE)",
     .leavesFullScreenByF11 = true,
     .toolbarOutOfFullScreen = true,
     .deafAtFirst = false},
}};
// traitsOf finds a browser's row by its number.
static_assert([] {
    for (std::size_t row = 0; row < kBrowsers.size(); ++row) {
        if (static_cast<std::size_t>(kBrowsers[row].browser) != row) {
            return false;
        }
    }
    return true;
}());

} // namespace

std::span<const BrowserTraits> browsers() {
    return kBrowsers;
}

const BrowserTraits& traitsOf(Browser browser) {
    return kBrowsers.at(static_cast<std::size_t>(browser));
}

Browser browserNamed(const std::string& name) {
    std::string known;
    for (const BrowserTraits& traits : browsers()) {
        if (name == traits.name) {
            return traits.browser;
        }
        known += (known.empty() ? "" : ", ") + std::string(traits.name);
    }
    throw std::runtime_error("TANK_E2E_BROWSER=" + name + " is no browser the tests know (" +
                             known + ")");
}

const char* nameOf(Browser browser) {
    return traitsOf(browser).name;
}

PageStart openPageCommand(Browser browser, const std::string& url,
                          const std::filesystem::path& profile, double density) {
    std::filesystem::create_directories(profile);
    switch (browser) {
    case Browser::chromium:
        return chromium(url, profile, density);
    case Browser::firefox:
        return firefox(url, profile, density);
    case Browser::webkit:
        return webkit(url, profile, density);
    }
    throw std::logic_error("no such browser");
}

} // namespace e2e
