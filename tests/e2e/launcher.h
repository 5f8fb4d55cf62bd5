#pragma once

#include "browser.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// How the program under test is started: the Linux program directly, the Windows program
// (TANK_E2E_WINDOWS_PROGRAM names its tank.exe) under Wine, in the Wine prefix of this run, or
// the web page in the browser that TANK_E2E_BROWSER names.
class Launcher {
public:
    // The Windows program when TANK_E2E_WINDOWS_PROGRAM is set; the page when TANK_E2E_BROWSER
    // is (the site of TANK_E2E_WEB_SITE, or the one the build was told of); else the Linux
    // program (TANK_E2E_PROGRAM, or the one built with the tests).
    static Launcher fromEnvironment();

    bool underWine() const { return !winePrefix_.empty(); }
    bool inBrowser() const { return browser_.has_value(); }
    const std::string& program() const { return program_; }
    const std::filesystem::path& winePrefix() const { return winePrefix_; }
    // In a browser: which one, and the site folder that holds the page (index.html).
    Browser browser() const;
    const std::filesystem::path& webSite() const { return webSite_; }

    // The command line that starts the program with these arguments (not in a browser).
    std::vector<std::string> command(const std::vector<std::string>& arguments) const;
    // In a browser: how to open the page at the URL in a fresh profile made in the folder, the
    // screen at `density` × 96 pixels per inch.
    PageStart pageCommand(const std::string& url, const std::filesystem::path& profile,
                          double density) const;
    // Under Wine: the command line with which Windows' own "start /min" starts the program, as
    // a shortcut set to "Run: Minimized" does (a minimized show command in its start-up
    // information), and waits for it to end; the program's class is "tank.exe".
    std::vector<std::string> commandMinimizedByLauncher() const;
    // What the start adds to the environment (Wine's prefix and quiet settings).
    Environment environment() const;
    // A file's path as the program reads it from its environment: under Wine a drive letter's
    // path, so that it does not depend on the current drive.
    std::string pathForTheProgram(const std::filesystem::path& path) const;

    // The processes that Wine runs in the run's prefix besides its server and services: the
    // program, what it started, and Wine's desktop process, which ends about a second after the
    // last program.
    std::vector<pid_t> wineProcesses() const;
    // Waits until Wine has ended every process in the prefix but its server, ending those still
    // there after the limit; false if it had to. A program's windows belong to the desktop
    // process that its first window started on the scenario's own X desktop: a program started
    // while the one of the scenario before is still closing gets no window at all.
    bool waitUntilWineIsIdle(std::chrono::milliseconds limit) const;

private:
    std::string program_;
    std::filesystem::path winePrefix_;
    std::string wine_;
    std::optional<Browser> browser_;
    std::filesystem::path webSite_;
};

// The Wine prefix of the run: TANK_E2E_WINE_PREFIX, or the build's own (TANK_E2E_WINE_PREFIX
// at build time).
std::filesystem::path winePrefixOfTheRun();

} // namespace e2e
