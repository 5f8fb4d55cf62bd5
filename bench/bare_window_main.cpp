#include "bare_window.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // The same toolkit set-up as the game: one picture pixel is one screen pixel.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    auto mode = bench::BareWindow::Mode::idle;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after-first-frame") == 0) {
            mode = bench::BareWindow::Mode::quitAfterFirstFrame;
        } else if (std::strcmp(argv[i], "--tick-on-space") == 0) {
            mode = bench::BareWindow::Mode::tickOnSpace;
        } else {
            std::fprintf(stderr, "usage: %s [--quit-after-first-frame | --tick-on-space]\n",
                         argv[0]);
            return 2;
        }
    }
    bench::BareWindow window(mode);
    window.showMaximized();
    return QApplication::exec();
}
