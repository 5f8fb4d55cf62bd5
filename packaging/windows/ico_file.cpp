/*
 * Encodes square pictures as the bytes of a Windows icon file, in memory. icoFile passes each
 * picture through side(), which rejects unfit ones, and encodes it as a PNG at 256 pixels or as an
 * uncompressed bitmap below that. It then writes the header, one directory entry per image and the
 * images themselves. The put helpers append to the output, little-endian for the icon and its
 * bitmaps, big-endian for PNG fields. Failures leave as exceptions, so no partial file is
 * returned.
 */
#include "packaging/windows/ico_file.h"

#include <zlib.h>

#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace packaging::windows {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both the side at which PNG replaces the bitmap and the largest side accepted.
constexpr int kPngFromSize = 256;
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;

std::uint8_t byteOf(std::uint32_t value, int shift) {
    return static_cast<std::uint8_t>((value >> shift) & 0xffU);
}

// Byte by byte: GCC 12 at -O3 takes an initializer list inserted into an empty vector for an
// overflow (-Wstringop-overflow, a false alarm).
void put(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
        out.push_back(byte);
    }
}

void putLe16(Bytes& out, std::uint32_t value) {
    put(out, {byteOf(value, 0), byteOf(value, 8)});
}

void putLe32(Bytes& out, std::uint32_t value) {
    put(out, {byteOf(value, 0), byteOf(value, 8), byteOf(value, 16), byteOf(value, 24)});
}

void putBe32(Bytes& out, std::uint32_t value) {
    put(out, {byteOf(value, 24), byteOf(value, 16), byteOf(value, 8), byteOf(value, 0)});
}

// Length and offset fields are 32 bits wide; a larger count throws instead of being cut short.
std::uint32_t sizeOf(std::size_t count) {
    if (count > 0xffffffffU) {
        throw std::length_error("an icon image beyond 4 GiB");
    }
    return static_cast<std::uint32_t>(count);
}

// The limit also keeps the callers' 32-bit arithmetic from overflowing: 256 * 256 * 4 is 262144.
std::uint32_t side(const sprites::Picture& picture) {
    if (picture.width != picture.height || picture.width <= 0 || picture.width > kPngFromSize) {
        throw std::invalid_argument("an icon image is square, 1 to 256 pixels");
    }
    return static_cast<std::uint32_t>(picture.width);
}

// The length counts the data alone, while the checksum covers type and data but not the length,
// hence typeAt. An empty IEND has length 0 and a checksum over its four type bytes.
void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
    putBe32(out, sizeOf(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    putBe32(out, static_cast<std::uint32_t>(crc));
}

// A BITMAPINFOHEADER image of an icon: the colour rows from the bottom up, then the mask, which
// leaves every pixel opaque; the header counts both in its height.
Bytes bitmapImage(const sprites::Picture& picture) {
    const std::uint32_t size = side(picture);
    // One bit per pixel, each row padded to a multiple of four bytes: side 16 gives 47 / 32 * 4 =
    // 4, side 48 gives 79 / 32 * 4 = 8.
    const std::uint32_t maskRowBytes = (size + 31) / 32 * 4;
    const std::uint32_t pixelBytes = size * size * 4 + maskRowBytes * size;
    Bytes out;
    putLe32(out, kInfoHeaderSize);
    putLe32(out, size);
    putLe32(out, size * 2);
    putLe16(out, 1);  // planes
    putLe16(out, 32); // bits per pixel
    putLe32(out, 0);  // BI_RGB
    putLe32(out, pixelBytes);
    for (int unused = 0; unused < 4; ++unused) { // resolution and palette counts
        putLe32(out, 0);
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const sprites::Rgb& pixel = picture.at(x, y);
            put(out, {pixel.b, pixel.g, pixel.r, 0xff});
        }
    }
    out.insert(out.end(), std::size_t{maskRowBytes} * size, 0);
    return out;
}

} // namespace

Bytes pngFile(const sprites::Picture& picture) {
    const std::uint32_t size = side(picture);
    Bytes rows;
    // One filter byte and four bytes per pixel in each row: 256 * 1025 = 262400 bytes at side 256.
    rows.reserve(std::size_t{size} * (std::size_t{size} * 4 + 1));
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0); // no filter
        for (int x = 0; x < picture.width; ++x) {
            const sprites::Rgb& pixel = picture.at(x, y);
            put(rows, {pixel.r, pixel.g, pixel.b, 0xff});
        }
    }
    // Goes in as the buffer's capacity and comes back as the length used, so the buffer is trimmed
    // after compress2.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress the icon");
    }
    packed.resize(packedSize);

    Bytes header;
    putBe32(header, size);
    putBe32(header, size);
    put(header, {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

// All images are encoded first, because the directory precedes them and needs their lengths. An
// empty list gives just the six-byte header.
Bytes icoFile(const std::vector<sprites::Picture>& images) {
    std::vector<Bytes> encoded;
    for (const sprites::Picture& image : images) {
        encoded.push_back(side(image) == kPngFromSize ? pngFile(image) : bitmapImage(image));
    }
    Bytes out;
    putLe16(out, 0); // reserved
    putLe16(out, 1); // an icon, not a cursor
    putLe16(out, sizeOf(images.size()));
    // Counted from the start of the file: with two images the first lies at 6 + 2 * 16 = 38, the
    // second right after it.
    std::size_t offset = kDirectorySize + kEntrySize * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The directory stores 256 as 0.
        const std::uint8_t sideByte = byteOf(side(images[i]), 0);
        put(out, {sideByte, sideByte, 0, 0}); // width, height, no palette, reserved
        putLe16(out, 1);                      // planes
        putLe16(out, 32);                     // bits per pixel
        putLe32(out, sizeOf(encoded[i].size()));
        putLe32(out, sizeOf(offset));
        offset += encoded[i].size();
    }
    // Must keep the directory's order without gaps, or the offsets written above would point at
    // the wrong bytes.
    for (const Bytes& image : encoded) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

} // namespace packaging::windows
