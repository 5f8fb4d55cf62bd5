#include "handler_bench.h"
#include "shown_windows.h"

#include "components/tapplication.h"
#include "tests/support/offscreen_toolkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// The handlers and the window run on Qt's offscreen platform: no display, no window manager,
// so that the figures are the program's own.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    widgets::qt::testing::prepareOffscreenToolkit("tank-bench-runtime");
    static char programName[] = "tank";
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    widgets::qt::QtWidgetSet toolkit(qtArgc, qtArgv);
    components::TApplication application(toolkit, programName);
    bench::ShownWindows windows(application);
    const QSize area = windows.window().viewport()->size();
    std::fprintf(stderr, "offscreen client area %dx%d\n", area.width(), area.height());
    bench::registerHandlerBenchmarks(windows);
    bench::registerPlayerTickBenchmarks(windows);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
