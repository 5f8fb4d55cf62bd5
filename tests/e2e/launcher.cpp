#include "launcher.h"

#include "child_process.h"

#include <cstdlib>
#include <stdexcept>

#ifndef TANK_E2E_PROGRAM
#error "TANK_E2E_PROGRAM must name the built program"
#endif
#ifndef TANK_E2E_WINE_PREFIX
#error "TANK_E2E_WINE_PREFIX must name the build's Wine prefix for the play-throughs"
#endif

namespace e2e {

namespace {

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

std::vector<std::string> Launcher::command(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv;
    if (underWine()) {
        argv.push_back(wine_);
    }
    argv.push_back(program_);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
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

std::string Launcher::pathForTheProgram(const std::filesystem::path& path) const {
    // Wine's drive Z: is the root of the Unix file system.
    return underWine() ? "Z:" + std::filesystem::absolute(path).string() : path.string();
}

} // namespace e2e
