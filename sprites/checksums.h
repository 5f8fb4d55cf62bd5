#pragma once

#include <cstdint>
#include <span>

namespace sprites {

// The CRC-32 of PNG chunks (polynomial 0xEDB88320, reflected, inverted before and after).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The Adler-32 that closes a zlib stream.
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

} // namespace sprites
