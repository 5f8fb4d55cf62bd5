/*
 * Checks the byte layout that encodeStoredPicture gives the eight pictures: a class header, the
 * bitmap's own headers, then padded pixel rows. One table of expected sizes drives the header and
 * padding tests, while tan1 alone is compared pixel by pixel in its first and last stored rows.
 * Bytes are read at fixed offsets and not through the reader, so a layout change made in writer
 * and reader alike still fails here.
 */
#include "picture_checks.h"

#include "sprites/pictures.h"
#include "sprites/stored_picture_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprites::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the lowest byte first, so 12 14 00 00 in hex gives 0x1412, or 5138. Each byte becomes
// unsigned before its shift, which keeps a top byte of 0x80 or more out of int's sign bit; at()
// throws past the end.
std::uint32_t u32At(const Bytes& bytes, std::size_t offset) {
    return std::uint32_t{bytes.at(offset)} | std::uint32_t{bytes.at(offset + 1)} << 8 |
           std::uint32_t{bytes.at(offset + 2)} << 16 | std::uint32_t{bytes.at(offset + 3)} << 24;
}

std::uint16_t u16At(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

// Offsets in the block: the bitmap file starts after the 12-byte class header.
constexpr std::size_t kBitmap = 12;

// The sizes depend on one another. For bu3, 18 pixels of 3 bytes plus 2 of padding make a 56-byte
// row, 9 rows make 504, 54 header bytes bring the file to 558 and the class header brings the
// block to 570.
struct FormCase {
    PictureName name;
    std::size_t blockSize;
    std::uint32_t fileSize;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t imageSize;
    std::size_t rowBytes;
    std::size_t padding;
};

const FormCase kForms[] = {
    {PictureName::tan1, 5150, 5138, 41, 41, 5084, 124, 1},
    {PictureName::tan2, 5150, 5138, 41, 41, 5084, 124, 1},
    {PictureName::tan3, 5150, 5138, 41, 41, 5084, 124, 1},
    {PictureName::tan4, 5150, 5138, 41, 41, 5084, 124, 1},
    {PictureName::bu1, 570, 558, 9, 18, 504, 28, 1},
    {PictureName::bu2, 570, 558, 9, 18, 504, 28, 1},
    {PictureName::bu3, 570, 558, 18, 9, 504, 56, 2},
    {PictureName::bu4, 570, 558, 18, 9, 504, 56, 2},
};

// Guards every header field a reader of the stored layout relies on.
TEST(StoredForm, ClassHeaderAndBitmapHeadersCarryTheExpectedFields) {
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(std::string(infoOf(form.name).text));
        const Bytes block = encodeStoredPicture(makePicture(form.name));
        // The plain indexing below needs a block of full length, so a wrong size ends the test
        // here.
        ASSERT_EQ(block.size(), form.blockSize);
        EXPECT_EQ(block[0], 7);
        EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 8), "TBitmap");
        EXPECT_EQ(u32At(block, 8), form.fileSize);
        EXPECT_EQ(std::string(block.begin() + 12, block.begin() + 14), "BM");
        EXPECT_EQ(u32At(block, kBitmap + 2), form.fileSize);
        EXPECT_EQ(u32At(block, kBitmap + 6), 0U) << "reserved";
        EXPECT_EQ(u32At(block, kBitmap + 10), 54U) << "pixel offset";
        EXPECT_EQ(u32At(block, kBitmap + 14), 40U) << "info header size";
        EXPECT_EQ(u32At(block, kBitmap + 18), form.width);
        EXPECT_EQ(u32At(block, kBitmap + 22), form.height) << "positive: bottom row first";
        EXPECT_EQ(u16At(block, kBitmap + 26), 1) << "planes";
        EXPECT_EQ(u16At(block, kBitmap + 28), 24) << "bits per pixel";
        EXPECT_EQ(u32At(block, kBitmap + 30), 0U) << "compression";
        EXPECT_EQ(u32At(block, kBitmap + 34), form.imageSize);
        for (std::size_t offset = 38; offset < 54; offset += 4) {
            EXPECT_EQ(u32At(block, kBitmap + offset), 0U)
                << "resolution or colour count at " << offset;
        }
        // Checks the table against itself, for example 124 * 41 = 5084, because the padding test
        // relies on rowBytes.
        EXPECT_EQ(form.rowBytes * form.height, form.imageSize);
    }
}

// Guards top-down or colour-swapped rows: the first stored row is the bottom row, in blue,
// green, red order, and the muzzle row comes last.
TEST(StoredForm, Tan1IsStoredBottomRowFirstInBlueGreenRedOrder) {
    const Picture tan1 = makePicture(PictureName::tan1);
    const Bytes block = encodeStoredPicture(tan1);
    constexpr std::size_t kRows = kBitmap + 54;
    for (int x = 0; x < 41; ++x) {
        const std::size_t first = kRows + 3 * static_cast<std::size_t>(x);
        EXPECT_EQ((Rgb{block[first + 2], block[first + 1], block[first]}), tan1.at(x, 40)) << x;
        // Row 0 lies 40 rows of 124 bytes after row 40. For x = 40 its pixel takes bytes 5146 to
        // 5148, and only the padding byte 5149 follows.
        const std::size_t last = first + 40 * 124;
        EXPECT_EQ((Rgb{block[last + 2], block[last + 1], block[last]}), tan1.at(x, 0)) << x;
    }
    EXPECT_EQ((Rgb{block[kRows + 2], block[kRows + 1], block[kRows]}), (Rgb{201, 208, 198}))
        << "row 40 starts with the background beside the track's rounded end";
}

// Guards unpadded rows or stray bytes in the padding, which would shift every later row.
TEST(StoredForm, EveryRowEndsInZeroPadding) {
    for (const FormCase& form : kForms) {
        const Bytes block = encodeStoredPicture(makePicture(form.name));
        for (std::size_t row = 0; row < form.height; ++row) {
            // One past the row's last byte: stored row 0 of tan1 ends at 190, so byte 189 must be
            // zero.
            const std::size_t end = kBitmap + 54 + (row + 1) * form.rowBytes;
            for (std::size_t i = end - form.padding; i < end; ++i) {
                EXPECT_EQ(block[i], 0) << infoOf(form.name).text << " row " << row;
            }
        }
    }
}

} // namespace
} // namespace sprites::testing
