#pragma once

#include "box.h"
#include "direction.h"
#include "playfield_state.h"
#include "shell_timer.h"
#include "sprite.h"
#include "stored_playfield.h"
#include "window_top.h"

#include <array>
#include <cstdint>

namespace game {

// The whole state of the game and the handlers that change it: eight sprites, four shell
// timers and four direction flags. It draws nothing and knows no toolkit: changes go out
// through SpriteObserver and TimerSwitch, and the window's Top comes in through WindowTop.
class Playfield {
public:
    Playfield(SpriteObserver& sprites, TimerSwitch& timers, const WindowTop& window);

    Playfield(const Playfield&) = delete;
    Playfield& operator=(const Playfield&) = delete;

    // Declared in stored order, which is also the stacking order.
    Sprite tan1;
    Sprite tan3;
    Sprite tan2;
    Sprite tan4;
    Sprite bu4;
    Sprite bu1;
    Sprite bu2;
    Sprite bu3;

    ShellTimer Tdesno;
    ShellTimer Tlevo;
    ShellTimer Tgore;
    ShellTimer Tdole;

    void FormCreate();
    void FormKeyPress(char Key);
    void TgoreTimer();
    void TdoleTimer();
    void TlevoTimer();
    void TdesnoTimer();

    // The tick handler of one direction's shell timer.
    void tick(Direction shell);

    Sprite& sprite(SpriteName name);
    const Sprite& sprite(SpriteName name) const;
    ShellTimer& timer(Direction shell);
    const ShellTimer& timer(Direction shell) const;

    // Moves the content under every sprite, hidden ones included, without reporting it.
    void scrollBy(std::int32_t dx, std::int32_t dy);

    PlayfieldState state() const;

private:
    void upSection(char Key);
    void downSection(char Key);
    void leftSection(char Key);
    void rightSection(char Key);

    void switchOnAlone(ShellTimer& timer);
    void placeAtTank(Sprite& sprite);
    void fly(Sprite& shell, Sprite& hidden1, Sprite& hidden2, Sprite& hidden3, std::int32_t dx,
             std::int32_t dy);

    const WindowTop* window_;

    std::uint8_t gore = 0;
    std::uint8_t dole = 0;
    std::uint8_t levo = 0;
    std::uint8_t desno = 0;
};

} // namespace game
