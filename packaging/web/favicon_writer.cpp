// Writes the page's icon, tank.ico, at the build, from the same design as the desktop icons: the
// 16 and 32 pixel images a browser shows in its tab and bookmarks, as uncompressed 32-bit
// bitmaps, which every browser reads and which need no compressor in a WebAssembly build. It
// runs under node, on the real file system.
#include "sprites/icon_design.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array kSizes{16, 32};
constexpr std::uint32_t kDirectorySize = 6;
constexpr std::uint32_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Little-endian, in 1 to 4 bytes.
void putLe(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// An icon's bitmap: a BITMAPINFOHEADER counting the colour rows and the mask's in its height,
// the colour rows from the bottom up, then a mask that leaves every pixel opaque.
Bytes bitmap(const sprites::Picture& picture) {
    const auto side = static_cast<std::uint32_t>(picture.width);
    const std::uint32_t maskRowBytes = (side + 31) / 32 * 4;
    Bytes out;
    putLe(out, kInfoHeaderSize, 4);
    putLe(out, side, 4);
    putLe(out, side * 2, 4);
    putLe(out, 1, 2);  // planes
    putLe(out, 32, 2); // bits per pixel
    putLe(out, 0, 4);  // BI_RGB
    putLe(out, side * side * 4 + maskRowBytes * side, 4);
    for (int unused = 0; unused < 4; ++unused) { // resolution and palette counts
        putLe(out, 0, 4);
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const sprites::Rgb& pixel = picture.at(x, y);
            out.insert(out.end(), {pixel.b, pixel.g, pixel.r, 0xff});
        }
    }
    out.resize(out.size() + std::size_t{maskRowBytes} * side, 0);
    return out;
}

Bytes iconFile() {
    const sprites::Picture design = sprites::iconDesign();
    std::vector<Bytes> images;
    for (const int size : kSizes) {
        images.push_back(bitmap(sprites::iconDesignAtSize(design, size)));
    }
    Bytes out;
    putLe(out, 0, 2); // reserved
    putLe(out, 1, 2); // an icon, not a cursor
    putLe(out, static_cast<std::uint32_t>(images.size()), 2);
    auto offset = static_cast<std::uint32_t>(kDirectorySize + kEntrySize * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto side = static_cast<std::uint32_t>(kSizes.at(i));
        putLe(out, side, 1);
        putLe(out, side, 1);
        putLe(out, 0, 2);  // no palette, reserved
        putLe(out, 1, 2);  // planes
        putLe(out, 32, 2); // bits per pixel
        putLe(out, static_cast<std::uint32_t>(images[i].size()), 4);
        putLe(out, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tank.ico>\n", argc > 0 ? argv[0] : "tank_favicon_writer");
        return 2;
    }
    const Bytes bytes = iconFile();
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
