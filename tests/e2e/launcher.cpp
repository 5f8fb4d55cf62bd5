#include "launcher.h"

#include "child_process.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

#ifndef TANK_E2E_PROGRAM
#error "TANK_E2E_PROGRAM must name the built program"
#endif
#ifndef TANK_E2E_WINE_PREFIX
#error "TANK_E2E_WINE_PREFIX must name the build's Wine prefix for the play-throughs"
#endif
#ifndef TANK_E2E_WEB_SITE
#error "TANK_E2E_WEB_SITE must name the web page's site folder, or be empty"
#endif

namespace e2e {

namespace {

// Whether the process's environment holds exactly this setting.
bool hasSetting(pid_t pid, const std::string& setting) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ");
    for (std::string entry; std::getline(in, entry, '\0');) {
        if (entry == setting) {
            return true;
        }
    }
    return false;
}

// Wine's services, which stay up with the server that the run keeps.
bool isKeptService(pid_t pid) {
    static constexpr std::array<std::string_view, 5> kServices{
        "services.exe", "winedevice.exe", "plugplay.exe", "svchost.exe", "rpcss.exe"};
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    std::string program;
    std::getline(in, program, '\0');
    const std::string_view name = std::string_view(program).substr(program.find_last_of("\\/") + 1);
    return std::find(kServices.begin(), kServices.end(), name) != kServices.end();
}

std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::filesystem::path winePrefixOfTheRun() {
    const std::string chosen = fromEnvironment("TANK_E2E_WINE_PREFIX");
    return chosen.empty() ? TANK_E2E_WINE_PREFIX : chosen;
}

Launcher Launcher::fromEnvironment() {
    Launcher launcher;
    const std::string windowsProgram = e2e::fromEnvironment("TANK_E2E_WINDOWS_PROGRAM");
    const std::string browser = e2e::fromEnvironment("TANK_E2E_BROWSER");
    if (!browser.empty()) {
        if (!windowsProgram.empty()) {
            throw std::runtime_error("TANK_E2E_WINDOWS_PROGRAM and TANK_E2E_BROWSER name two "
                                     "programs: a run tests one");
        }
        const std::string chosen = e2e::fromEnvironment("TANK_E2E_WEB_SITE");
        const std::filesystem::path webSite = chosen.empty() ? TANK_E2E_WEB_SITE : chosen;
        if (webSite.empty() || !std::filesystem::is_regular_file(webSite / "index.html")) {
            throw std::runtime_error("no index.html in the site folder \"" + webSite.string() +
                                     "\" (scripts/web builds the site; TANK_E2E_WEB_SITE, or "
                                     "the build's variable of that name, names its folder)");
        }
        launcher.browser_ = browserNamed(browser);
        launcher.webSite_ = std::filesystem::absolute(webSite);
        launcher.program_ = nameOf(*launcher.browser_);
        return launcher;
    }
    if (windowsProgram.empty()) {
        const std::string chosen = e2e::fromEnvironment("TANK_E2E_PROGRAM");
        launcher.program_ = chosen.empty() ? TANK_E2E_PROGRAM : chosen;
        return launcher;
    }
    if (!std::filesystem::is_regular_file(windowsProgram)) {
        throw std::runtime_error("TANK_E2E_WINDOWS_PROGRAM=" + windowsProgram +
                                 " is no file (scripts/windows builds it)");
    }
    launcher.program_ = windowsProgram;
    launcher.wine_ = findProgram("wine");
    launcher.winePrefix_ = winePrefixOfTheRun();
    if (!std::filesystem::is_regular_file(launcher.winePrefix_ / "system.reg")) {
        throw std::runtime_error("no Wine prefix in " + launcher.winePrefix_.string() +
                                 " (the test wine.session.start makes it)");
    }
    return launcher;
}

Browser Launcher::browser() const {
    if (!browser_) {
        throw std::logic_error("the program under test is not the web page");
    }
    return *browser_;
}

std::vector<std::string> Launcher::command(const std::vector<std::string>& arguments) const {
    if (inBrowser()) {
        throw std::logic_error("a page is opened by its address (pageCommand)");
    }
    std::vector<std::string> argv;
    if (underWine()) {
        argv.push_back(wine_);
    }
    argv.push_back(program_);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

PageStart Launcher::pageCommand(const std::string& url, const std::filesystem::path& profile,
                                double density) const {
    return openPageCommand(browser(), url, profile, density);
}

std::vector<std::string> Launcher::commandMinimizedByLauncher() const {
    if (!underWine()) {
        throw std::logic_error("only Windows' launcher starts a program minimized");
    }
    return {wine_, "start", "/wait", "/min", "/unix", program_};
}

Environment Launcher::environment() const {
    if (!underWine()) {
        return {};
    }
    // Quiet, in this run's prefix, and without the menu builder, which would write entries
    // under ~/.local.
    return {{"WINEPREFIX", winePrefix_.string()},
            {"WINEDEBUG", "-all"},
            {"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}};
}

std::vector<pid_t> Launcher::wineProcesses() const {
    std::vector<pid_t> found;
    if (!underWine()) {
        return found;
    }
    const std::string setting = "WINEPREFIX=" + winePrefix_.string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(name));
        std::error_code unreadable;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
        if (unreadable || exe.filename().string().rfind("wineserver", 0) == 0 ||
            isKeptService(pid)) {
            continue; // gone already, or what the run keeps up
        }
        if (hasSetting(pid, setting)) {
            found.push_back(pid);
        }
    }
    return found;
}

bool Launcher::waitUntilWineIsIdle(std::chrono::milliseconds limit) const {
    using namespace std::chrono_literals;
    const auto idleBy = [this](std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!wineProcesses().empty()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    };
    if (idleBy(limit)) {
        return true;
    }
    // Left by a scenario that failed half-way (a program that its launcher started and that
    // outlived it): this run's own, ended by their ids.
    for (int signal : {SIGTERM, SIGKILL}) {
        for (pid_t pid : wineProcesses()) {
            kill(pid, signal);
        }
        if (idleBy(3s)) {
            break;
        }
    }
    return false;
}

std::string Launcher::pathForTheProgram(const std::filesystem::path& path) const {
    // Wine's drive Z: is the root of the Unix file system.
    return underWine() ? "Z:" + std::filesystem::absolute(path).string() : path.string();
}

} // namespace e2e
