/*
 * Checks the display, builds the main form, then runs the message loop; if either of the first two
 * fails, the exit status is 1.
 */
#include "window/platform_choice.h"
#include "window/tapplication.h"
#include "window/tform1.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (const auto problem = window::prepareDisplay(window::DisplayEnvironment::fromProcess())) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    window::TApplication::prepareToolkit();
    window::TApplication Application(argc, argv);
    Application.Initialize();
    // On failure the error box has already been shown, so nothing is printed here.
    if (!Application.CreateForm(window::Form1)) {
        return 1;
    }
    return Application.Run();
}
