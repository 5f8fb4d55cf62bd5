// Reads the built tank.ico back with a reader of its own, as Windows would: the directory, each
// image's encoding, and each image's pixels against the 32 × 32 design enlarged.
#include "sprites/icon_design.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Encoding { bitmap, png };

struct ExpectedImage {
    int size;
    Encoding encoding;
};

// Named by its size in test names and messages, not as raw bytes.
void PrintTo(const ExpectedImage& image, std::ostream* out) {
    *out << image.size << " x " << image.size;
}

// Windows reads PNG from Vista on, and expects it at 256, where a bitmap would take 256 KiB.
constexpr std::array<ExpectedImage, 6> kExpected{{
    {16, Encoding::bitmap},
    {24, Encoding::bitmap},
    {32, Encoding::bitmap},
    {48, Encoding::bitmap},
    {64, Encoding::bitmap},
    {256, Encoding::png},
}};

// One directory entry in readable form: a width or height of 256 is already put in place of the
// stored 0, and offset counts from the start of the file.
struct Entry {
    int width;
    int height;
    int paletteCount;
    int planes;
    int bitsPerPixel;
    std::size_t bytes;
    std::size_t offset;
};

struct Pixel {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;
};

// The readers return early once they set problem, and pixels may then be empty or half filled, so
// problem is checked before anything else. Pixels lie row by row from the top, whichever way the
// file stored them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    std::string problem; // why it could not be read, if it could not

    // Only the vector's index is formed here, unchecked: x equal to width would give the first
    // pixel of the next row.
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A file that cannot be opened gives an empty vector, which the tests notice by its size.
Bytes readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Read on the first call and kept, so all tests look at the same bytes without reading the file
// again.
const Bytes& icoBytes() {
    static const Bytes bytes = readFile(TANK_ICO_PATH);
    return bytes;
}

// A little-endian number of up to four bytes. It starts at the last byte, the most significant:
// the bytes 00 01 give 1, then 1 * 256 + 0 = 256. Reading past the end throws std::out_of_range.
std::uint32_t le(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

// PNG stores its numbers with the most significant byte first, the reverse of the icon directory.
std::uint32_t be32(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | bytes.at(at + i);
    }
    return value;
}

// The header takes 6 bytes, with the count at offset 4, and each entry 16, so entry 2 starts at
// 38. A count larger than the file can hold ends in an exception from at().
std::vector<Entry> directory(const Bytes& ico) {
    std::vector<Entry> entries;
    const std::uint32_t count = le(ico, 4, 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        // 0 stands for 256 in the one-byte width and height.
        const auto side = [](std::uint32_t stored) {
            return stored == 0 ? 256 : static_cast<int>(stored);
        };
        entries.push_back({side(ico.at(at)), side(ico.at(at + 1)), ico.at(at + 2),
                           static_cast<int>(le(ico, at + 4, 2)),
                           static_cast<int>(le(ico, at + 6, 2)), le(ico, at + 8, 4),
                           le(ico, at + 12, 4)});
    }
    return entries;
}

// The entry must lie inside the file, since the iterators are not checked; the caller asserts that
// first.
Bytes imageBytes(const Bytes& ico, const Entry& entry) {
    const auto begin = ico.begin() + static_cast<std::ptrdiff_t>(entry.offset);
    return {begin, begin + static_cast<std::ptrdiff_t>(entry.bytes)};
}

bool isPng(const Bytes& image) {
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is compared first because std::equal would read past the end of a shorter image.
    return image.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), image.begin());
}

// A 32-bit BITMAPINFOHEADER icon image: colour rows from the bottom up, then a 1-bit mask in
// which a set bit makes the pixel transparent.
Image readBitmap(const Bytes& image) {
    Image result;
    // The pixels are looked for at byte 40, right behind the header, so a header of another length
    // cannot be read here.
    if (le(image, 0, 4) != 40) {
        result.problem = "not a BITMAPINFOHEADER";
        return result;
    }
    result.width = static_cast<int>(le(image, 4, 4));
    const int storedHeight = static_cast<int>(le(image, 8, 4));
    // The header counts both parts, so a 16 x 16 image states a height of 32.
    result.height = storedHeight / 2; // colour rows and mask rows
    if (le(image, 12, 2) != 1 || le(image, 14, 2) != 32 || le(image, 16, 4) != 0) {
        result.problem = "not one plane of uncompressed 32-bit pixels";
        return result;
    }
    const std::size_t width = static_cast<std::size_t>(result.width);
    const std::size_t height = static_cast<std::size_t>(result.height);
    // Mask rows are padded to whole 32-bit words: 16 pixels take 4 bytes, 48 pixels take 8.
    const std::size_t maskRow = (width + 31) / 32 * 4;
    // The first half catches an odd height, which the halving would hide. The loops below index
    // without checks and rely on the exact size: 40 + 1024 + 64 = 1128 bytes for 16 x 16.
    if (storedHeight != 2 * result.height ||
        image.size() != 40 + width * height * 4 + maskRow * height) {
        result.problem = "the size does not hold the pixels and the mask";
        return result;
    }
    result.pixels.resize(width * height);
    const std::size_t maskAt = 40 + width * height * 4;
    for (std::size_t row = 0; row < height; ++row) {
        // The first stored row is the bottom one, so it goes to the last row of the result.
        const std::size_t y = height - 1 - row;
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = 40 + (row * width + x) * 4;
            // The leftmost pixel is the highest bit of its mask byte: x = 10 is in byte 1, shifted
            // down by 5.
            const bool masked = (image[maskAt + row * maskRow + x / 8] >> (7 - x % 8) & 1) != 0;
            // A masked pixel gets alpha 0 whatever its own alpha says, so that the opacity test
            // sees the mask too.
            const std::uint8_t alpha = masked ? std::uint8_t{0} : image[at + 3];
            // Stored as blue, green, red, alpha.
            result.pixels[y * width + x] = {image[at + 2], image[at + 1], image[at], alpha};
        }
    }
    return result;
}

// Picks whichever of left (a), up (b) and upper left (c) is nearest to a + b - c, with ties going
// to a, then b. For 10, 20 and 15 the estimate is 15, so c is taken.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// An 8-bit, non-interlaced RGB or RGBA PNG, every chunk's CRC checked, every filter undone.
Image readPng(const Bytes& png) {
    Image result;
    Bytes packed;
    int channels = 0;
    // Starts behind the 8-byte signature. Even an empty chunk takes 12 bytes: length, type and
    // CRC, 4 each.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = be32(png, at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // Must come before the CRC, which is computed over the length the chunk claims.
        if (at + 12 + length > png.size()) {
            result.problem = "chunk " + type + " runs past the end";
            return result;
        }
        // The CRC covers the type and the data but not the length field, hence the 4 extra bytes.
        const uLong crc = crc32(0L, png.data() + at + 4, static_cast<uInt>(length + 4));
        if (crc != be32(png, at + 8 + length)) {
            result.problem = "chunk " + type + " has a wrong CRC";
            return result;
        }
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            result.width = static_cast<int>(be32(png, data));
            result.height = static_cast<int>(be32(png, data + 4));
            const int depth = png.at(data + 8);
            const int colourType = png.at(data + 9);
            // Colour type 6 is RGBA and 2 is RGB; 0 channels marks the types this reader refuses.
            channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 0;
            if (depth != 8 || channels == 0 || png.at(data + 12) != 0) {
                result.problem = "not 8-bit RGB or RGBA without interlace";
                return result;
            }
        } else if (type == "IDAT") {
            // The IDAT chunks together form one zlib stream, so they are joined before inflating.
            packed.insert(packed.end(), png.begin() + static_cast<std::ptrdiff_t>(data),
                          png.begin() + static_cast<std::ptrdiff_t>(data + length));
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    const std::size_t width = static_cast<std::size_t>(result.width);
    const std::size_t height = static_cast<std::size_t>(result.height);
    const std::size_t stride = width * static_cast<std::size_t>(channels);
    // Each row has its filter number in front: 256 RGBA pixels make 1025 bytes.
    Bytes rows((stride + 1) * height);
    uLongf unpackedSize = static_cast<uLongf>(rows.size());
    // Channels are still 0 if no IHDR came. uncompress sets unpackedSize to what it wrote, so a
    // stream that ends too early is caught by the last comparison.
    if (channels == 0 ||
        uncompress(rows.data(), &unpackedSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        unpackedSize != rows.size()) {
        result.problem = "the image data does not inflate to the image's size";
        return result;
    }
    const std::size_t bpp = static_cast<std::size_t>(channels);
    // The filters take the row above the first one as zeros.
    Bytes previous(stride, 0);
    Bytes current(stride);
    result.pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t filter = rows[y * (stride + 1)];
        for (std::size_t i = 0; i < stride; ++i) {
            const int raw = rows[y * (stride + 1) + 1 + i];
            // One whole pixel back, so the same channel of the left neighbour, already restored in
            // this row.
            const int left = i >= bpp ? current[i - bpp] : 0;
            const int up = previous[i];
            const int upLeft = i >= bpp ? previous[i - bpp] : 0;
            // The sum of left and up is formed in int, so 200 and 100 average to 150 instead of
            // wrapping at 256 first.
            const int predicted = filter == 0   ? 0
                                  : filter == 1 ? left
                                  : filter == 2 ? up
                                  : filter == 3 ? (left + up) / 2
                                                : paeth(left, up, upLeft);
            // Filtering works modulo 256: a raw 250 with a prediction of 10 gives 4.
            current[i] = static_cast<std::uint8_t>((raw + predicted) & 0xff);
        }
        // Such a row went through the last branch above, but it is dropped here before it becomes
        // pixels.
        if (filter > 4) {
            result.problem = "unknown filter " + std::to_string(filter);
            return result;
        }
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &current[x * bpp];
            result.pixels[y * width + x] = {p[0], p[1], p[2],
                                            channels == 4 ? p[3] : std::uint8_t{0xff}};
        }
        previous = current;
    }
    return result;
}

// The design's pixel under the centre of an icon pixel, computed in real numbers.
int designIndex(int index, int size) {
    // With a 32-pixel design, the icon pixels 0, 1, 2, 3 at size 48 fall on design pixels 0, 1, 1,
    // 2; at size 16, pixel 0 falls on 1.
    return static_cast<int>(std::floor((index + 0.5) * sprites::kIconDesignSize / size));
}

// Guards against a file Windows does not take for an icon, or that lacks a size, so that
// Windows scales another one and blurs it, or holds them out of order.
TEST(TankIco, HoldsTheUsualSizesInOrder) {
    const Bytes& ico = icoBytes();
    ASSERT_GE(ico.size(), 6U) << "cannot read " << TANK_ICO_PATH;
    EXPECT_EQ(le(ico, 0, 2), 0U) << "reserved";
    EXPECT_EQ(le(ico, 2, 2), 1U) << "1 is an icon, 2 a cursor";
    const std::vector<Entry> entries = directory(ico);
    // Must stop the test on a mismatch, as the loop uses the same index for both lists.
    ASSERT_EQ(entries.size(), kExpected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(entries[i].width, kExpected[i].size);
        EXPECT_EQ(entries[i].height, kExpected[i].size);
        // Windows picks among entries of one size by the colour depth the directory states.
        EXPECT_EQ(entries[i].paletteCount, 0);
        EXPECT_EQ(entries[i].planes, 1);
        EXPECT_EQ(entries[i].bitsPerPixel, 32);
    }
}

// Guards against an entry whose offset or length is off, which Windows reads as garbage or not
// at all.
TEST(TankIco, ImagesFollowTheDirectoryWithoutGapOrOverlap) {
    const Bytes& ico = icoBytes();
    ASSERT_GE(ico.size(), 6U);
    const std::vector<Entry> entries = directory(ico);
    // The first image starts right behind the directory: at byte 102 with six entries.
    std::size_t expectedOffset = 6 + 16 * entries.size();
    for (const Entry& entry : entries) {
        EXPECT_EQ(entry.offset, expectedOffset) << entry.width;
        // Goes on from where this entry says it ends, so a gap is reported once and not again for
        // each later entry.
        expectedOffset = entry.offset + entry.bytes;
    }
    EXPECT_EQ(expectedOffset, ico.size());
}

class TankIcoImage : public ::testing::TestWithParam<ExpectedImage> {};

// Guards against an image stored upside down, in the wrong channel order, see-through, smoothed
// or of another design than the Linux icons' 32 × 32 one.
TEST_P(TankIcoImage, ShowsTheDesignEnlargedAndOpaque) {
    const ExpectedImage expected = GetParam();
    const Bytes& ico = icoBytes();
    ASSERT_GE(ico.size(), 6U);
    std::optional<Entry> entry;
    for (const Entry& candidate : directory(ico)) {
        if (candidate.width == expected.size) {
            entry = candidate;
        }
    }
    ASSERT_TRUE(entry) << "no " << expected.size << " entry";
    ASSERT_LE(entry->offset + entry->bytes, ico.size());
    const Bytes bytes = imageBytes(ico, *entry);
    // Does not stop the test: the reader is chosen by the encoding found, so the pixels are
    // compared even if it is the wrong one.
    EXPECT_EQ(isPng(bytes), expected.encoding == Encoding::png);
    const Image image = isPng(bytes) ? readPng(bytes) : readBitmap(bytes);
    ASSERT_EQ(image.problem, "");
    // The loops run over the image's own size while designIndex scales by the expected one, so a
    // larger image would reach outside the design.
    ASSERT_EQ(image.width, expected.size);
    ASSERT_EQ(image.height, expected.size);

    const sprites::Picture design = sprites::iconDesign();
    int wrongPixels = 0;
    std::string first;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const sprites::Rgb& want =
                design.at(designIndex(x, expected.size), designIndex(y, expected.size));
            const Pixel& got = image.at(x, y);
            if (got.r != want.r || got.g != want.g || got.b != want.b || got.a != 0xff) {
                // Counts every wrong pixel but keeps only the first position, so that a bad 256
                // image gives one message and not up to 65536.
                if (wrongPixels++ == 0) {
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    EXPECT_EQ(wrongPixels, 0) << "first at " << first;
}

// GoogleTest wants unique names of letters and digits, so the size alone is used, as in Size48.
std::string sizeName(const ::testing::TestParamInfo<ExpectedImage>& tested) {
    return "Size" + std::to_string(tested.param.size);
}

INSTANTIATE_TEST_SUITE_P(EachSize, TankIcoImage, ::testing::ValuesIn(kExpected), sizeName);

} // namespace
