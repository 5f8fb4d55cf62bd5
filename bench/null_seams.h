#pragma once

#include "game/shell_timer.h"
#include "game/sprite.h"
#include "game/window_top.h"

namespace bench {

// Collaborators that take every notification and do nothing, so that a handler's own cost is
// what is measured. Called through the model's interfaces, so the calls themselves remain.
class NullSeams final : public game::SpriteObserver,
                        public game::TimerSwitch,
                        public game::WindowTop {
public:
    void spriteChanged(const game::Sprite&, const game::Box&, bool) override {}
    void startTimer(game::Direction, std::int32_t) override {}
    void stopTimer(game::Direction) override {}
    std::int32_t Top() const override { return 0; }
};

} // namespace bench
