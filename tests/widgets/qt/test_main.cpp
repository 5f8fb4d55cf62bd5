/*
 * Sets up one toolkit and one application for the whole run and lends the application to the tests
 * through a pointer that is null before and after it.
 */
#include "test_application.h"

#include "components/tapplication.h"
#include "tests/support/offscreen_toolkit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace widgets::qt::testing {

namespace {
components::TApplication* theApplication = nullptr;
} // namespace

void setApplication(components::TApplication* application) {
    theApplication = application;
}

components::TApplication& application() {
    // Valid only between the two setApplication calls in main, so static initialisers must not use
    // it.
    return *theApplication;
}

} // namespace widgets::qt::testing

// The window's tests need the toolkit set up once, before any test and without a display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Comes before the toolkit is made, since Qt chooses its platform when its application object
    // is constructed.
    widgets::qt::testing::prepareOffscreenToolkit("tank-window-tests-runtime");
    static char programName[] = "/usr/games/tank";
    // Qt keeps referring to argc and argv, so these are declared ahead of the toolkit and outlive
    // it.
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    widgets::qt::QtWidgetSet toolkit(qtArgc, qtArgv);
    components::TApplication application(toolkit, programName);
    widgets::qt::testing::setApplication(&application);
    const int result = RUN_ALL_TESTS();
    widgets::qt::testing::setApplication(nullptr);
    return result;
}
