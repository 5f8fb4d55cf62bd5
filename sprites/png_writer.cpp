#include "sprites/png_writer.h"

#include "sprites/checksums.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace sprites {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kMaxStoredBlock = 0xFFFF;

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The chunk's CRC covers its type and data, not its length.
    putBigEndian(out, crc32(std::span(out).subspan(typeStart)));
}

// Each row opens with filter type 0 (none).
std::vector<std::uint8_t> filteredRows(const Picture& picture) {
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(picture.height) *
                 (1 + 3 * static_cast<std::size_t>(picture.width)));
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& pixel = picture.at(x, y);
            rows.insert(rows.end(), {pixel.r, pixel.g, pixel.b});
        }
    }
    return rows;
}

// A zlib stream of stored deflate blocks, each at most 65,535 bytes long.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out{0x78, 0x01}; // deflate, 32K window, no dictionary
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(kMaxStoredBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        const auto len = static_cast<std::uint16_t>(length);
        const auto nlen = static_cast<std::uint16_t>(~len);
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(last ? 1 : 0), static_cast<std::uint8_t>(len & 0xFF),
                    static_cast<std::uint8_t>(len >> 8), static_cast<std::uint8_t>(nlen & 0xFF),
                    static_cast<std::uint8_t>(nlen >> 8)});
        const auto begin = data.begin() + static_cast<std::ptrdiff_t>(offset);
        out.insert(out.end(), begin, begin + static_cast<std::ptrdiff_t>(length));
        offset += length;
    } while (offset < data.size());
    putBigEndian(out, adler32(data));
    return out;
}

} // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) {
        throw std::invalid_argument("cannot write an empty picture as PNG");
    }
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    putBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no filter, no interlace

    std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", storedZlib(filteredRows(picture)));
    putChunk(file, "IEND", {});
    return file;
}

} // namespace sprites
