// Writes the installed web app's icon at one size, from the same design as the desktop icons, as
// a plain PPM picture that the build then packs into a PNG (python's zlib: a WebAssembly build has
// no compressor). It runs under node, on the real file system.
#include "sprites/icon_design.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tank_app_icon_writer SIZE FILE.ppm\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 32 || size > 1024) {
        std::fprintf(stderr, "tank_app_icon_writer: the size must lie between 32 and 1024\n");
        return 2;
    }
    const sprites::Picture icon = sprites::iconDesignAtSize(sprites::iconDesign(), size);
    std::ofstream out(argv[2], std::ios::binary);
    out << "P6\n" << icon.width << ' ' << icon.height << "\n255\n";
    for (const sprites::Rgb& pixel : icon.pixels) {
        out.put(static_cast<char>(pixel.r))
            .put(static_cast<char>(pixel.g))
            .put(static_cast<char>(pixel.b));
    }
    if (!out.flush()) {
        std::fprintf(stderr, "tank_app_icon_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
