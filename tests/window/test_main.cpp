#include "test_application.h"

#include "tests/support/offscreen_toolkit.h"
#include "window/tapplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace window::testing {

namespace {
TApplication* theApplication = nullptr;
} // namespace

void setApplication(TApplication* application) {
    theApplication = application;
}

TApplication& application() {
    return *theApplication;
}

} // namespace window::testing

// The window's tests need the toolkit set up once, before any test and without a display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    window::testing::prepareOffscreenToolkit("tank-window-tests-runtime");
    static char programName[] = "/usr/games/tank";
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    window::TApplication application(qtArgc, qtArgv);
    window::testing::setApplication(&application);
    const int result = RUN_ALL_TESTS();
    window::testing::setApplication(nullptr);
    return result;
}
