#include "sprites/stored_pictures.h"

#include "sprites/embedded_blocks.h"

namespace sprites {

std::optional<std::span<const std::uint8_t>> storedPicture(std::string_view name) {
    for (const EmbeddedBlock& block : kEmbeddedBlocks) {
        if (block.name == name) {
            return block.bytes;
        }
    }
    return std::nullopt;
}

} // namespace sprites
