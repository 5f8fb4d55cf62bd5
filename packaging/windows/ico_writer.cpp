// Writes the program's icon for Windows at the build, from the same pixels as the Linux icons,
// so that the two can never drift apart. It runs on the build machine, not under Wine.
#include "packaging/windows/ico_file.h"
#include "sprites/icon_design.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// The sizes Windows asks for: the small and large icons at 100 to 200 % scale, and 256 for
// Explorer's largest views.
constexpr std::array kSizes{16, 24, 32, 48, 64, 256};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.ico>\n", argc > 0 ? argv[0] : "tank_ico_writer");
        return 2;
    }
    const sprites::Picture design = sprites::iconDesign();
    std::vector<sprites::Picture> images;
    for (int size : kSizes) {
        images.push_back(sprites::iconDesignAtSize(design, size));
    }
    const std::vector<std::uint8_t> bytes = packaging::windows::icoFile(images);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
