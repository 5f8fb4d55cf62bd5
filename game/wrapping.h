#pragma once

#include <cstdint>

namespace game {

// Positions are 32-bit and a shell may fly forever, so steps wrap as two's complement instead of
// overflowing (signed overflow would be undefined behaviour).
constexpr std::int32_t wrappingAdd(std::int32_t value, std::int32_t step) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                     static_cast<std::uint32_t>(step));
}

} // namespace game
