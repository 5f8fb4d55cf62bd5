// Reads the built tank.ico back with a reader of its own, as a browser would: the directory,
// each image's header, and each image's pixels against the icon's design at that size.
#include "sprites/icon_design.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& iconBytes() {
    static const Bytes bytes = [] {
        std::ifstream in(TANK_FAVICON_PATH, std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

std::uint32_t le(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

struct Entry {
    std::uint32_t side;
    std::uint32_t bytes;
    std::uint32_t offset;
};

std::vector<Entry> directory(const Bytes& ico) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < le(ico, 4, 2); ++i) {
        const std::size_t at = 6 + 16 * i;
        EXPECT_EQ(ico.at(at), ico.at(at + 1)) << "image " << i << " is not square";
        EXPECT_EQ(le(ico, at + 2, 2), 0U) << "image " << i << " names a palette";
        EXPECT_EQ(le(ico, at + 4, 2), 1U) << "image " << i << ": planes";
        EXPECT_EQ(le(ico, at + 6, 2), 32U) << "image " << i << ": bits per pixel";
        entries.push_back({ico.at(at), le(ico, at + 8, 4), le(ico, at + 12, 4)});
    }
    return entries;
}

// Guards the file's frame: an icon (not a cursor) holding the 16 and 32 pixel images, each
// lying within the file after the directory, none overlapping, nothing left over.
TEST(Favicon, HoldsTheSixteenAndThirtyTwoPixelImagesAndNothingElse) {
    const Bytes& ico = iconBytes();
    ASSERT_GE(ico.size(), 6U) << TANK_FAVICON_PATH << " is missing or empty";
    EXPECT_EQ(le(ico, 0, 2), 0U);
    EXPECT_EQ(le(ico, 2, 2), 1U);
    const std::vector<Entry> entries = directory(ico);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].side, 16U);
    EXPECT_EQ(entries[1].side, 32U);
    std::size_t next = 6 + 16 * entries.size();
    for (const Entry& entry : entries) {
        EXPECT_EQ(entry.offset, next) << entry.side << " px image";
        next = std::size_t{entry.offset} + entry.bytes;
    }
    EXPECT_EQ(next, ico.size());
}

// Guards each image's pixels: the design at that size, the rows from the bottom up, the bytes in
// blue-green-red order, opaque both by alpha and by the mask (a wrong order or a transparent
// mask would show a mirrored, off-colour or missing icon in the tab).
TEST(Favicon, EachImageIsTheDesignAtItsSizeOpaque) {
    const Bytes& ico = iconBytes();
    ASSERT_GE(ico.size(), 6U) << TANK_FAVICON_PATH << " is missing or empty";
    const sprites::Picture design = sprites::iconDesign();
    for (const Entry& entry : directory(ico)) {
        SCOPED_TRACE(std::to_string(entry.side) + " px image");
        const std::uint32_t side = entry.side;
        const std::size_t at = entry.offset;
        const std::uint32_t maskRow = (side + 31) / 32 * 4;
        ASSERT_EQ(entry.bytes, 40 + side * side * 4 + maskRow * side);
        ASSERT_LE(std::size_t{at} + entry.bytes, ico.size());
        EXPECT_EQ(le(ico, at, 4), 40U) << "not a BITMAPINFOHEADER";
        EXPECT_EQ(le(ico, at + 4, 4), side);
        EXPECT_EQ(le(ico, at + 8, 4), side * 2) << "the height counts the colour rows and the mask";
        EXPECT_EQ(le(ico, at + 12, 2), 1U);
        EXPECT_EQ(le(ico, at + 14, 2), 32U);
        EXPECT_EQ(le(ico, at + 16, 4), 0U) << "compressed";

        const sprites::Picture expected = sprites::iconDesignAtSize(design, static_cast<int>(side));
        int wrong = 0;
        for (std::uint32_t row = 0; row < side; ++row) {
            for (std::uint32_t x = 0; x < side; ++x) {
                const std::size_t pixel = at + 40 + (std::size_t{row} * side + x) * 4;
                const sprites::Rgb& want =
                    expected.at(static_cast<int>(x), static_cast<int>(side - 1 - row));
                if (ico[pixel] != want.b || ico[pixel + 1] != want.g || ico[pixel + 2] != want.r ||
                    ico[pixel + 3] != 0xff) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels differ from the design";
        const std::size_t mask = at + 40 + std::size_t{side} * side * 4;
        for (std::size_t i = mask; i < at + entry.bytes; ++i) {
            ASSERT_EQ(ico[i], 0) << "a transparent pixel in the mask";
        }
    }
}

} // namespace
