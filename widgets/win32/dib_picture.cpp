#include "dib_picture.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace widgets::win32 {

DibPicture::DibPicture(const sprites::Picture& picture)
    : NativePicture({picture.width, picture.height}) {
    if (picture.width <= 0 || picture.height <= 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // rows from the top, as the picture keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    if (bitmap_ == nullptr || bits == nullptr || dc_ == nullptr) {
        if (dc_ != nullptr) {
            DeleteDC(dc_);
        }
        if (bitmap_ != nullptr) {
            DeleteObject(bitmap_);
        }
        throw std::runtime_error("Out of system resources");
    }
    // A 32-bit row needs no padding; each pixel is blue, green, red and an unused byte.
    auto* pixel = static_cast<std::uint32_t*>(bits);
    for (const sprites::Rgb& rgb : picture.pixels) {
        *pixel++ = std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | std::uint32_t{rgb.b};
    }
    previous_ = SelectObject(dc_, bitmap_);
}

DibPicture::~DibPicture() {
    if (dc_ == nullptr) {
        return;
    }
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

} // namespace widgets::win32
