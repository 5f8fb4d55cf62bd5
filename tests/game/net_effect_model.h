#pragma once

#include "game/playfield_state.h"

#include <cstdint>

namespace game::testing {

// An independent model of the game, written from the net effect of each key (facing × key)
// and of each tick, not from the handler's sections. It wraps positions through 64-bit
// arithmetic so that it shares no code with the handlers.
class NetEffectModel {
public:
    explicit NetEffectModel(const PlayfieldState& start) : state_(start) {}

    void key(char Key, std::int32_t windowTop);
    void tick();
    const PlayfieldState& state() const { return state_; }
    PlayfieldState& state() { return state_; }

private:
    PlayfieldState state_;
};

} // namespace game::testing
