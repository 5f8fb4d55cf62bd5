#include "sprites/stored_picture_writer.h"

#include "sprites/stored_form.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace sprites {

namespace {

class LittleEndian {
public:
    explicit LittleEndian(std::vector<std::uint8_t>& out) : out_(out) {}

    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16(std::uint16_t value) { put(value, 2); }
    void u32(std::uint32_t value) { put(value, 4); }
    void i32(std::int32_t value) { put(static_cast<std::uint32_t>(value), 4); }

    void text(std::string_view value) {
        for (const char c : value) {
            u8(static_cast<std::uint8_t>(c));
        }
    }

private:
    void put(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<std::uint8_t>& out_;
};

std::uint32_t u32Of(std::size_t value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::vector<std::uint8_t> encodeBitmap(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) {
        throw std::invalid_argument("cannot store an empty picture");
    }
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);

    std::vector<std::uint8_t> file;
    file.reserve(bitmapFileSize(width, height));
    LittleEndian out(file);
    out.text("BM");
    out.u32(u32Of(bitmapFileSize(width, height)));
    out.u16(0);
    out.u16(0);
    out.u32(u32Of(kPixelOffset));

    out.u32(u32Of(kInfoHeaderSize));
    out.i32(picture.width);
    out.i32(picture.height); // positive: bottom row first
    out.u16(1);              // planes
    out.u16(24);             // bits per pixel
    out.u32(0);              // no compression
    out.u32(u32Of(imageSize(width, height)));
    out.i32(0); // pixels per metre, horizontally
    out.i32(0); // and vertically
    out.u32(0); // colours used
    out.u32(0); // important colours

    const std::size_t padding = rowSize(width) - width * kBytesPerPixel;
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& pixel = picture.at(x, y);
            out.u8(pixel.b);
            out.u8(pixel.g);
            out.u8(pixel.r);
        }
        file.insert(file.end(), padding, 0);
    }
    return file;
}

std::vector<std::uint8_t> encodeStoredPicture(const Picture& picture) {
    const std::vector<std::uint8_t> bitmap = encodeBitmap(picture);
    // Sized once and filled in place: GCC 14 at -O2 and above wrongly reports push_back after
    // reserve here as freeing a pointer into the block (-Wfree-nonheap-object).
    std::vector<std::uint8_t> block(kClassHeaderSize + bitmap.size());
    std::vector<std::uint8_t> header;
    LittleEndian out(header);
    out.u8(static_cast<std::uint8_t>(kClassName.size()));
    out.text(kClassName);
    out.i32(static_cast<std::int32_t>(bitmap.size()));
    std::copy(header.begin(), header.end(), block.begin());
    std::copy(bitmap.begin(), bitmap.end(),
              block.begin() + static_cast<std::ptrdiff_t>(header.size()));
    return block;
}

} // namespace sprites
