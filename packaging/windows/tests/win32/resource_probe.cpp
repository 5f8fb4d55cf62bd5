// A Windows program carrying the resources that tank.exe carries. It loads the icon as Windows
// does, at each size the icon holds, and compares the pixels Windows gives with the design: the
// check that the resource compiler took the icon whole and that Windows decodes each image of
// it, the PNG one included. It includes windows.h because it asks Windows itself.
#include "sprites/icon_design.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr std::array kSizes{16, 24, 32, 48, 64, 256};
constexpr WORD kIconId = 1;

// Windows' own reading of the program's icon at one size, if it has one.
std::optional<sprites::Picture> loadedIcon(int size) {
    const auto icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconId),
                                      IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (icon == nullptr) {
        return std::nullopt;
    }
    ICONINFO info{};
    std::optional<sprites::Picture> picture;
    if (GetIconInfo(icon, &info) && info.hbmColor != nullptr) {
        BITMAPINFO request{};
        request.bmiHeader.biSize = sizeof request.bmiHeader;
        request.bmiHeader.biWidth = size;
        request.bmiHeader.biHeight = -size; // rows from the top
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 32;
        request.bmiHeader.biCompression = BI_RGB;
        const auto count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
        std::vector<std::uint8_t> bgra(count * 4);
        const HDC memory = CreateCompatibleDC(nullptr);
        const bool read = GetDIBits(memory, info.hbmColor, 0, static_cast<UINT>(size), bgra.data(),
                                    &request, DIB_RGB_COLORS) == size;
        DeleteDC(memory);
        if (read) {
            picture = sprites::Picture::filled(size, size, {});
            for (std::size_t i = 0; i < count; ++i) {
                picture->pixels[i] = {bgra[i * 4 + 2], bgra[i * 4 + 1], bgra[i * 4]};
            }
        }
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    return picture;
}

} // namespace

int main() {
    const sprites::Picture design = sprites::iconDesign();
    int failures = 0;
    for (int size : kSizes) {
        const std::optional<sprites::Picture> loaded = loadedIcon(size);
        if (!loaded) {
            std::printf("%d x %d: Windows loads no such icon\n", size, size);
            ++failures;
            continue;
        }
        const sprites::Picture expected = sprites::iconDesignAtSize(design, size);
        int wrong = 0;
        for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
            wrong += loaded->pixels[i] == expected.pixels[i] ? 0 : 1;
        }
        std::printf("%d x %d: %d pixels differ from the design\n", size, size, wrong);
        failures += wrong == 0 ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
