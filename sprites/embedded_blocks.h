#pragma once

#include "sprites/picture_names.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sprites {

struct EmbeddedBlock {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

// Written at build time by tank_sprite_gen, in the order of kPictures.
extern const std::array<EmbeddedBlock, kPictures.size()> kEmbeddedBlocks;

} // namespace sprites
