#pragma once

#include <cstdint>

namespace game {

// A sprite's box in client pixels: top-left corner and size.
struct Box {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const Box&, const Box&) = default;
};

} // namespace game
