#include "widgets/win32/dc_surface.h"
#include "widgets/win32/dib_picture.h"
#include "widgets/win32/update_region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace widgets::win32 {
namespace {

// A 32-bit bitmap to draw on and read back, as a window's DC would show it.
class Canvas {
public:
    Canvas(int width, int height) : width_(width) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        if (bitmap_ == nullptr || dc_ == nullptr) {
            throw std::runtime_error("no canvas");
        }
        bits_ = static_cast<const std::uint32_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    sprites::Rgb at(int x, int y) const {
        GdiFlush();
        const std::uint32_t pixel = bits_[y * width_ + x];
        return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                static_cast<std::uint8_t>(pixel)};
    }

private:
    int width_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    const std::uint32_t* bits_ = nullptr;
};

bool inside(int x, int y, const game::Box& box) {
    return x >= box.Left && y >= box.Top && x < box.Left + box.Width && y < box.Top + box.Height;
}

// A picture whose every pixel differs from its neighbours, so that a shifted, mirrored or
// channel-swapped copy shows.
sprites::Picture gradient(int width, int height) {
    sprites::Picture picture = sprites::Picture::filled(width, height, {});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = {static_cast<std::uint8_t>(40 + 50 * x),
                                static_cast<std::uint8_t>(30 + 70 * y), 9};
        }
    }
    return picture;
}

// Guards the fill: the colour as given, exactly the rectangle, nothing around it.
TEST(DcSurface, FillsExactlyTheRectangleInTheGivenColour) {
    const components::Colour background{1, 2, 3};
    const components::Colour colour{250, 10, 20};
    const game::Box rects[] = {{0, 0, 12, 10}, {2, 1, 3, 2}, {11, 9, 1, 1}, {4, 4, 0, 3}};
    for (const game::Box& rect : rects) {
        Canvas canvas(12, 10);
        DcSurface surface(canvas.dc());
        surface.fill({0, 0, 12, 10}, background);
        surface.fill(rect, colour);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                EXPECT_EQ(canvas.at(x, y), inside(x, y, rect) ? colour : background)
                    << x << ", " << y << " filling " << rect.Left << ", " << rect.Top;
            }
        }
    }
}

// Guards the picture's copy: its pixels one to one, the part asked for, at the place asked for,
// rows from the top and red, green and blue each in its place.
TEST(DcSurface, CopiesThePartOfThePictureAskedFor) {
    const sprites::Picture picture = gradient(4, 3);
    const DibPicture prepared(picture);
    EXPECT_EQ(prepared.size(), (components::Size{4, 3}));
    struct Case {
        const char* name;
        std::int32_t x;
        std::int32_t y;
        game::Box source;
    };
    const Case cases[] = {
        {"the whole picture at the corner", 0, 0, {0, 0, 4, 3}},
        {"an inner part", 5, 4, {1, 1, 2, 2}},
        {"the last column", 9, 2, {3, 0, 1, 3}},
        {"the last row", 3, 8, {0, 2, 4, 1}},
    };
    const components::Colour background{1, 2, 3};
    for (const Case& c : cases) {
        Canvas canvas(12, 10);
        DcSurface surface(canvas.dc());
        surface.fill({0, 0, 12, 10}, background);
        surface.drawPicture(c.x, c.y, prepared, c.source);
        const game::Box target{c.x, c.y, c.source.Width, c.source.Height};
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                const sprites::Rgb expected =
                    inside(x, y, target)
                        ? picture.at(c.source.Left + x - c.x, c.source.Top + y - c.y)
                        : background;
                EXPECT_EQ(canvas.at(x, y), expected) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

// Guards a picture without pixels, which GDI cannot make a bitmap of: it draws nothing.
TEST(DcSurface, APictureWithoutPixelsDrawsNothing) {
    const DibPicture empty(sprites::Picture{});
    Canvas canvas(4, 4);
    DcSurface surface(canvas.dc());
    surface.fill({0, 0, 4, 4}, {5, 6, 7});
    surface.drawPicture(0, 0, empty, {0, 0, 4, 4});
    EXPECT_EQ(canvas.at(0, 0), (sprites::Rgb{5, 6, 7}));
}

// Guards the damaged region's rectangles: together they cover the region, each pixel once.
TEST(UpdateRegion, RectanglesCoverTheRegionEachPixelOnce) {
    struct Case {
        const char* name;
        std::vector<RECT> parts;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one rectangle", {{3, 4, 30, 14}}},
        {"two apart", {{0, 0, 5, 5}, {20, 30, 27, 39}}},
        {"a shell's two steps", {{100, 50, 117, 59}, {110, 50, 127, 59}}},
        {"overlapping in an L", {{0, 0, 40, 10}, {0, 0, 10, 40}}},
        {"a cross", {{10, 0, 20, 30}, {0, 10, 30, 20}}},
    };
    UpdateRegion region;
    for (const Case& c : cases) {
        const HRGN shape = CreateRectRgn(0, 0, 0, 0);
        std::set<std::pair<int, int>> expected;
        for (const RECT& part : c.parts) {
            const HRGN piece = CreateRectRgnIndirect(&part);
            CombineRgn(shape, shape, piece, RGN_OR);
            DeleteObject(piece);
            for (int y = part.top; y < part.bottom; ++y) {
                for (int x = part.left; x < part.right; ++x) {
                    expected.insert({x, y});
                }
            }
        }
        std::set<std::pair<int, int>> covered;
        std::size_t count = 0;
        for (const game::Box& box : region.rectanglesOf(shape)) {
            for (int y = box.Top; y < box.Top + box.Height; ++y) {
                for (int x = box.Left; x < box.Left + box.Width; ++x) {
                    covered.insert({x, y});
                    ++count;
                }
            }
        }
        DeleteObject(shape);
        EXPECT_EQ(covered, expected) << c.name;
        EXPECT_EQ(count, expected.size()) << c.name << ": a pixel in two rectangles";
    }
}

} // namespace
} // namespace widgets::win32
