#include "sprites/stored_picture_reader.h"

#include "sprites/picture_names.h"
#include "sprites/stored_form.h"

#include <algorithm>
#include <optional>
#include <string>

namespace sprites {

namespace {

std::string quoted(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string text = "\"";
    for (const std::uint8_t byte : bytes) {
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        }
    }
    return text + "\"";
}

std::string sizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool sameText(std::span<const std::uint8_t> bytes, std::string_view text) {
    return bytes.size() == text.size() &&
           std::equal(bytes.begin(), bytes.end(), text.begin(),
                      [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

// Reads little-endian fields in order and refuses to step past the end of the block.
class Cursor {
public:
    Cursor(std::string_view picture, std::span<const std::uint8_t> bytes)
        : picture_(picture), bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - offset_; }

    std::span<const std::uint8_t> take(std::size_t count, std::string_view field) {
        if (count > remaining()) {
            throw PictureError(picture_, "truncated: the block ends after " +
                                             std::to_string(bytes_.size()) + " bytes, inside " +
                                             std::string(field));
        }
        const auto part = bytes_.subspan(offset_, count);
        offset_ += count;
        return part;
    }

    std::uint8_t u8(std::string_view field) { return take(1, field)[0]; }

    std::uint16_t u16(std::string_view field) {
        return static_cast<std::uint16_t>(number(take(2, field)));
    }

    std::uint32_t u32(std::string_view field) { return number(take(4, field)); }

    std::int32_t i32(std::string_view field) { return static_cast<std::int32_t>(u32(field)); }

private:
    static std::uint32_t number(std::span<const std::uint8_t> bytes) {
        std::uint32_t value = 0;
        for (std::size_t i = bytes.size(); i > 0; --i) {
            value = (value << 8) | bytes[i - 1];
        }
        return value;
    }

    std::string_view picture_;
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

void readClassHeader(std::string_view picture, Cursor& in) {
    const std::uint8_t length = in.u8("the class name's length");
    const auto name = in.take(length, "the class name");
    if (!sameText(name, kClassName)) {
        const std::string lengthNote =
            length == kClassName.size() ? "" : " (length byte " + std::to_string(length) + ")";
        throw PictureError(picture, "class name is " + quoted(name) + lengthNote + ", expected \"" +
                                        std::string(kClassName) + "\"");
    }
    const std::int32_t size = in.i32("the bitmap's size");
    if (size < 0) {
        throw PictureError(picture, "the bitmap's size is " + std::to_string(size) +
                                        ", it cannot be negative");
    }
    const auto expected = static_cast<std::size_t>(size);
    if (in.remaining() < expected) {
        throw PictureError(picture, "truncated: the bitmap should be " + std::to_string(size) +
                                        " bytes, but only " + std::to_string(in.remaining()) +
                                        " follow");
    }
    if (in.remaining() > expected) {
        const std::size_t extra = in.remaining() - expected;
        throw PictureError(picture, "the block carries " + std::to_string(extra) +
                                        (extra == 1 ? " byte" : " bytes") + " beyond the " +
                                        std::to_string(size) + "-byte bitmap");
    }
}

template <typename Value>
void expectField(std::string_view picture, std::string_view field, Value actual,
                 std::size_t expected) {
    if (static_cast<std::int64_t>(actual) != static_cast<std::int64_t>(expected)) {
        throw PictureError(picture, std::string(field) + " is " + std::to_string(actual) +
                                        ", expected " + std::to_string(expected));
    }
}

Picture readBitmap(const PictureInfo& info, Cursor& in) {
    const std::string_view picture = info.text;
    const std::size_t bitmapSize = in.remaining();

    const auto signature = in.take(2, "the bitmap's signature");
    if (!sameText(signature, "BM")) {
        throw PictureError(picture, "signature is " + quoted(signature) + ", expected \"BM\"");
    }
    const std::uint32_t fileSize = in.u32("the file size field");
    if (fileSize != bitmapSize) {
        throw PictureError(picture, "the bitmap's file size field says " +
                                        std::to_string(fileSize) +
                                        " bytes, but its size after "
                                        "the class name is " +
                                        std::to_string(bitmapSize));
    }
    in.take(4, "the reserved fields");
    expectField(picture, "pixel rows offset", in.u32("the pixel rows offset"), kPixelOffset);
    expectField(picture, "info header size", in.u32("the info header size"), kInfoHeaderSize);

    const std::int32_t width = in.i32("the width");
    const std::int32_t height = in.i32("the height");
    if (height < 0) {
        throw PictureError(picture, "height is " + std::to_string(height) +
                                        ": rows stored top row first are not supported");
    }
    if (width != info.width || height != info.height) {
        throw PictureError(picture, "size is " + sizeText(width, height) + ", expected " +
                                        sizeText(info.width, info.height));
    }
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);

    expectField(picture, "planes", in.u16("the planes"), 1);
    expectField(picture, "bits per pixel", in.u16("the bits per pixel"), 24);
    expectField(picture, "compression", in.u32("the compression"), 0);
    expectField(picture, "image size field", in.u32("the image size"), imageSize(columns, rows));
    in.take(16, "the resolutions and colour counts");
    expectField(picture, "bitmap size", bitmapSize, bitmapFileSize(columns, rows));

    Picture result = Picture::filled(width, height, {});
    // A row at a time, bottom row first: once a row is there, its pixels need no checks of their
    // own, which matters where the start runs before any of this is optimised (a browser's).
    for (std::size_t y = rows; y-- > 0;) {
        const std::uint8_t* bgr = in.take(rowSize(columns), "the pixel rows").data();
        Rgb* out = result.pixels.data() + y * columns;
        for (std::size_t x = 0; x < columns; ++x, bgr += kBytesPerPixel) {
            out[x] = {bgr[2], bgr[1], bgr[0]};
        }
    }
    return result;
}

} // namespace

PictureError::PictureError(std::string_view picture, std::string_view fault)
    : std::runtime_error("picture \"" + std::string(picture) + "\": " + std::string(fault)) {}

Picture readStoredPicture(std::string_view name, std::span<const std::uint8_t> block) {
    const std::optional<PictureInfo> info = findPicture(name);
    if (!info) {
        throw PictureError(name, "no such picture");
    }
    Cursor in(name, block);
    readClassHeader(name, in);
    return readBitmap(*info, in);
}

} // namespace sprites
