/*
 * Checks the two checksums, the bytes of the PNG encoder and the layout of the contact sheet. The
 * encoder's output is taken apart again by small readers: chunksOf splits the file into chunks,
 * unstored unwraps the IDAT data, and the test then compares the rows pixel by pixel with the
 * source picture. Both readers call the same crc32 and adler32 that the checksum tests compare
 * with known values, so when those fail, look there before the PNG framing.
 */
#include "picture_checks.h"

#include "sprites/checksums.h"
#include "sprites/contact_sheet.h"
#include "sprites/png_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sprites::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

struct ChecksumCase {
    std::string_view input;
    std::uint32_t crc;
    std::uint32_t adler;
};

// Published check values of both sums.
const ChecksumCase kChecksums[] = {
    {"", 0x00000000, 0x00000001},
    {"123456789", 0xCBF43926, 0x091E01DE},
    {"Wikipedia", 0xADAAC02E, 0x11E60398},
};

// Guards a wrong polynomial, table or final inversion, which image viewers reject.
TEST(Checksums, MatchKnownValues) {
    // The empty input leaves Adler-32 at 1, which pins down the value the sum starts from.
    for (const ChecksumCase& c : kChecksums) {
        EXPECT_EQ(crc32(bytesOf(c.input)), c.crc) << c.input;
        EXPECT_EQ(adler32(bytesOf(c.input)), c.adler) << c.input;
    }
}

// Guards Adler-32's modulus, which only shows on long inputs.
TEST(Checksums, AdlerWrapsOnLongInputs) {
    // The first sum passes the modulus at the 257th byte, where 1 + 257 * 255 = 65536 leaves 15,
    // so both sums wrap many times here.
    const Bytes ones(100000, 0xFF);
    std::uint64_t a = 1;
    std::uint64_t b = 0;
    for (const std::uint8_t byte : ones) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(adler32(ones), static_cast<std::uint32_t>(b << 16 | a));
}

// Widens the bytes it shifts, since one promoted to int could reach the sign bit; at() throws on a
// read past the end.
std::uint32_t bigEndian(const Bytes& bytes, std::size_t offset) {
    return std::uint32_t{bytes.at(offset)} << 24 | std::uint32_t{bytes.at(offset + 1)} << 16 |
           std::uint32_t{bytes.at(offset + 2)} << 8 | bytes.at(offset + 3);
}

struct Chunk {
    std::string type;
    Bytes data;
};

// Splits a PNG into its chunks, checking each chunk's CRC on the way.
std::vector<Chunk> chunksOf(const Bytes& png) {
    std::vector<Chunk> chunks;
    // Skips the 8-byte signature, which the caller has already compared.
    std::size_t offset = 8;
    while (offset < png.size()) {
        const std::uint32_t length = bigEndian(png, offset);
        const auto typeStart = png.begin() + static_cast<std::ptrdiff_t>(offset + 4);
        const auto dataEnd = typeStart + 4 + static_cast<std::ptrdiff_t>(length);
        Chunk chunk{std::string(typeStart, typeStart + 4), Bytes(typeStart + 4, dataEnd)};
        // The CRC covers type and data but not the length. This is EXPECT because a failing ASSERT
        // cannot return from a function that yields a value.
        EXPECT_EQ(bigEndian(png, offset + 8 + length), crc32(Bytes(typeStart, dataEnd)))
            << chunk.type;
        chunks.push_back(std::move(chunk));
        // Length, type and CRC take four bytes each, 12 beyond the data.
        offset += 12 + length;
    }
    return chunks;
}

// Undoes a zlib stream made of stored blocks only, checking its framing and Adler-32.
Bytes unstored(const Bytes& zlib) {
    EXPECT_EQ((zlib.at(0) << 8 | zlib.at(1)) % 31, 0) << "zlib header check";
    EXPECT_EQ(zlib.at(0) & 0x0F, 8) << "deflate";
    Bytes data;
    std::size_t offset = 2;
    bool last = false;
    while (!last) {
        last = (zlib.at(offset) & 1) != 0;
        // Bit 0 marks the last block; the two type bits above it are 0 for a stored block, and
        // this check wants the padding bits clear too.
        EXPECT_EQ(zlib.at(offset) >> 1, 0) << "stored block";
        // Block lengths are little-endian, unlike the PNG fields and the closing Adler-32.
        const std::size_t length = zlib.at(offset + 1) | std::size_t{zlib.at(offset + 2)} << 8;
        const std::size_t inverse = zlib.at(offset + 3) | std::size_t{zlib.at(offset + 4)} << 8;
        EXPECT_EQ(length ^ inverse, 0xFFFFU);
        const auto start = zlib.begin() + static_cast<std::ptrdiff_t>(offset + 5);
        data.insert(data.end(), start, start + static_cast<std::ptrdiff_t>(length));
        offset += 5 + length;
    }
    EXPECT_EQ(bigEndian(zlib, offset), adler32(data));
    // Only the four Adler-32 bytes may follow the last block.
    EXPECT_EQ(offset + 4, zlib.size());
    return data;
}

// Colours each pixel by its place, so swapped axes, shifted rows or swapped channels show: (5, 3)
// becomes {5, 3, 6}. Sides up to 256 keep the colours distinct, as the casts drop higher bits.
Picture gradient(int width, int height) {
    Picture picture = Picture::filled(width, height, {});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                static_cast<std::uint8_t>(x ^ y)};
        }
    }
    return picture;
}

// Guards the PNG framing, including a picture too large for a single stored block.
TEST(PngWriter, WritesEveryRowUnfilteredInStoredBlocks) {
    // The larger size gives 120 rows of 601 bytes, 72120 in all, more than the 65535 one stored
    // block can hold.
    for (const auto& [width, height] : {std::pair{3, 2}, std::pair{200, 120}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Picture picture = gradient(width, height);
        const Bytes png = encodePng(picture);
        ASSERT_EQ(Bytes(png.begin(), png.begin() + 8),
                  (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        const std::vector<Chunk> chunks = chunksOf(png);
        ASSERT_EQ(chunks.size(), 3U);
        EXPECT_EQ(chunks[0].type, "IHDR");
        ASSERT_EQ(chunks[0].data.size(), 13U);
        EXPECT_EQ(bigEndian(chunks[0].data, 0), static_cast<std::uint32_t>(width));
        EXPECT_EQ(bigEndian(chunks[0].data, 4), static_cast<std::uint32_t>(height));
        EXPECT_EQ(Bytes(chunks[0].data.begin() + 8, chunks[0].data.end()), (Bytes{8, 2, 0, 0, 0}));
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());

        const Bytes rows = unstored(chunks[1].data);
        // One filter byte precedes the three bytes of each pixel, so width 3 gives 10 bytes a row.
        const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
        ASSERT_EQ(rows.size(), rowBytes * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const std::size_t start = static_cast<std::size_t>(y) * rowBytes;
            ASSERT_EQ(rows[start], 0) << "filter of row " << y;
            for (int x = 0; x < width; ++x) {
                const std::size_t pixel = start + 1 + 3 * static_cast<std::size_t>(x);
                ASSERT_EQ((Rgb{rows[pixel], rows[pixel + 1], rows[pixel + 2]}), picture.at(x, y))
                    << x << ", " << y;
            }
        }
    }
}

// Guards the sheet's arithmetic: each picture enlarged at its own place, the gap left clear.
TEST(ContactSheet, PlacesEachEnlargedPictureAfterTheOnesBefore) {
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    Picture first = Picture::filled(2, 3, red);
    first.at(1, 2) = blue;
    const Picture second = Picture::filled(4, 1, blue);
    const Rgb background{1, 2, 3};
    const std::vector<Picture> pictures{first, second};

    // The second picture's left column is margin, first picture and gap together: 2 + 2 * 3 + 2 =
    // 10.
    const Picture sheet = contactSheet(pictures, {3, 2, background});

    EXPECT_EQ(sheet.width, 2 + 6 + 2 + 12 + 2);
    EXPECT_EQ(sheet.height, 2 + 9 + 2);
    EXPECT_EQ(sheet.at(1, 1), background);
    EXPECT_EQ(sheet.at(2, 2), red) << "first picture's top-left corner";
    // Source pixel (1, 2) fills columns 5 to 7 and rows 8 to 10, so this is its far corner.
    EXPECT_EQ(sheet.at(7, 10), blue) << "its enlarged bottom-right pixel";
    EXPECT_EQ(sheet.at(4, 10), red);
    EXPECT_EQ(sheet.at(8, 2), background) << "gap after the first picture";
    EXPECT_EQ(sheet.at(10, 2), blue) << "second picture";
    EXPECT_EQ(sheet.at(21, 4), blue);
    EXPECT_EQ(sheet.at(21, 5), background) << "below the shorter picture";
    EXPECT_EQ(sheet.at(22, 2), background) << "right margin";
}

} // namespace
} // namespace sprites::testing
