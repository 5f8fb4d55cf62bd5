#include "handler_bench.h"
#include "shown_windows.h"

#include "window/tapplication.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <cstdio>

// The handlers and the window run on Qt's offscreen platform: no display, no window manager,
// so that the figures are the program's own.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::temp().filePath("tank-bench-runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    window::TApplication::prepareToolkit();
    static char programName[] = "tank";
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    window::TApplication application(qtArgc, qtArgv);
    bench::ShownWindows windows(application);
    const QSize area = windows.form().viewport()->size();
    std::fprintf(stderr, "offscreen client area %dx%d\n", area.width(), area.height());
    bench::registerHandlerBenchmarks(windows);
    bench::registerPlayerTickBenchmarks(windows);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
