#include "browser.h"

#include "child_process.h"

#include <array>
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

std::vector<std::string> chromium(const std::string& url, const std::filesystem::path& profile,
                                  double density) {
    // The page's window keeps the window manager's frame and title bar, as a program's does;
    // Chromium would draw its own in place of them.
    write(profile / "Default" / "Preferences", R"({"browser":{"custom_chrome_frame":false}})");
    // As root Chromium runs only without its sandbox; --test-type keeps the bar that warns of
    // that off the page.
    return {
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
    };
}

std::vector<std::string> firefox(const std::string& url, const std::filesystem::path& profile,
                                 double density) {
    std::ostringstream settings;
    for (const auto& [name, value] : kFirefoxSettings) {
        settings << "user_pref(\"" << name << "\", " << value << ");\n";
    }
    settings << "user_pref(\"layout.css.devPixelsPerPx\", \"" << decimal(density) << "\");\n";
    write(profile / "user.js", settings.str());
    return {
        findProgram("firefox-esr"), "--no-remote", "--profile", profile.string(), "--kiosk", url,
    };
}

} // namespace

Browser browserNamed(const std::string& name) {
    for (Browser browser : {Browser::chromium, Browser::firefox}) {
        if (name == nameOf(browser)) {
            return browser;
        }
    }
    throw std::runtime_error("TANK_E2E_BROWSER=" + name + " is no browser the tests know " +
                             "(chromium, firefox)");
}

const char* nameOf(Browser browser) {
    switch (browser) {
    case Browser::chromium:
        return "chromium";
    case Browser::firefox:
        return "firefox";
    }
    return "?";
}

std::vector<std::string> openPageCommand(Browser browser, const std::string& url,
                                         const std::filesystem::path& profile, double density) {
    std::filesystem::create_directories(profile);
    return browser == Browser::chromium ? chromium(url, profile, density)
                                        : firefox(url, profile, density);
}

} // namespace e2e
