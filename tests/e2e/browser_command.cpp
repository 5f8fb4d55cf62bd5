// Prints the command line that opens a page in a browser as the play-throughs open it, one
// argument after another, each ended by a NUL: the bench starts its browsers from the same table.
// A browser that needs settings in its environment is started through env(1), which runs it in
// its own place, so that its process is the one started.
//   tank_browser_command BROWSER URL PROFILE [DENSITY]

#include "browser.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fputs("usage: tank_browser_command BROWSER URL PROFILE [DENSITY]\n", stderr);
        return 2;
    }
    try {
        const double density = argc == 5 ? std::stod(argv[4]) : 1.0;
        const e2e::PageStart start =
            e2e::openPageCommand(e2e::browserNamed(argv[1]), argv[2], argv[3], density);
        std::vector<std::string> arguments;
        if (!start.environment.empty()) {
            arguments.emplace_back("env");
            for (const auto& [name, value] : start.environment) {
                arguments.push_back(name + "=" + value);
            }
        }
        arguments.insert(arguments.end(), start.command.begin(), start.command.end());
        for (const std::string& argument : arguments) {
            std::fwrite(argument.c_str(), 1, argument.size() + 1, stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tank_browser_command: %s\n", error.what());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
