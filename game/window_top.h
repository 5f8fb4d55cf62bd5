#pragma once

#include <cstdint>

namespace game {

// The main window's own Top: the top of its outer frame in screen coordinates, which the
// platform keeps; the game only reads it.
class WindowTop {
public:
    virtual std::int32_t Top() const = 0;

protected:
    ~WindowTop() = default;
};

} // namespace game
