#pragma once

#include <array>
#include <cstdint>

namespace game {

struct SpriteState {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    bool Visible = false;

    friend bool operator==(const SpriteState&, const SpriteState&) = default;
};

// Everything the handlers can change, as one comparable value.
struct PlayfieldState {
    std::array<SpriteState, 8> sprites{}; // stored order
    std::array<bool, 4> timers{};         // Direction order
    std::array<std::uint8_t, 4> flags{};  // gore, dole, levo, desno

    friend bool operator==(const PlayfieldState&, const PlayfieldState&) = default;
};

} // namespace game
