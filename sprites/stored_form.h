#pragma once

#include <cstddef>
#include <string_view>

namespace sprites {

// A stored picture is its class name, the size of the file that follows, and a bottom-up
// 24-bit Windows bitmap file without a colour table.
inline constexpr std::string_view kClassName = "TBitmap";
inline constexpr std::size_t kClassHeaderSize = 1 + kClassName.size() + 4;
inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::size_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;
inline constexpr std::size_t kBytesPerPixel = 3;

constexpr std::size_t rowSize(std::size_t width) {
    return (width * kBytesPerPixel + 3) / 4 * 4;
}

constexpr std::size_t imageSize(std::size_t width, std::size_t height) {
    return rowSize(width) * height;
}

constexpr std::size_t bitmapFileSize(std::size_t width, std::size_t height) {
    return kPixelOffset + imageSize(width, height);
}

constexpr std::size_t storedSize(std::size_t width, std::size_t height) {
    return kClassHeaderSize + bitmapFileSize(width, height);
}

} // namespace sprites
