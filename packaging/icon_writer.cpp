// Writes the program's icon as a PNG for the icon theme, at the build, so that the installed
// icon can never drift from the one the window shows.
#include "widgets/qt/application_icon.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <size in pixels, a multiple of 32> <output.png>\n",
                     argc > 0 ? argv[0] : "tank_icon_writer");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    const QImage small = widgets::qt::iconImage();
    if (size < small.width() || size % small.width() != 0) {
        std::fprintf(stderr, "size %s is not a whole multiple of %d\n", argv[1], small.width());
        return 2;
    }
    // Size 32 is the program's own icon, not a rescaling of it.
    const int scale = size / small.width();
    const QImage icon = scale == 1 ? small : widgets::qt::largeIconImage(scale);
    if (icon.width() != size || icon.height() != size) {
        std::fprintf(stderr, "the icon came out %d x %d instead of %d x %d\n", icon.width(),
                     icon.height(), size, size);
        return 1;
    }
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
