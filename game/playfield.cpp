#include "playfield.h"

#include "wrapping.h"

namespace game {

namespace {

constexpr std::int32_t kTankStep = 4;
constexpr std::int32_t kShellStep = 10;
constexpr std::int32_t kShellOffset = 20; // from the tank's Left (up, down) or Top (left, right)
constexpr std::int32_t kTankSize = 41;
constexpr std::int32_t kRightLaunchCheck = 1000;

constexpr std::array<Sprite Playfield::*, 8> kSpriteMembers{
    &Playfield::tan1, &Playfield::tan3, &Playfield::tan2, &Playfield::tan4,
    &Playfield::bu4,  &Playfield::bu1,  &Playfield::bu2,  &Playfield::bu3,
};

constexpr std::array<ShellTimer Playfield::*, 4> kTimerMembers{
    &Playfield::Tgore, &Playfield::Tdole, &Playfield::Tlevo, &Playfield::Tdesno};

const Box& stored(SpriteName name) {
    return kStoredSprites[indexOf(name)].bounds;
}
std::string_view textOf(SpriteName name) {
    return kStoredSprites[indexOf(name)].text;
}

void show(Sprite& sprite) {
    sprite.setVisible(true);
}
void hide(Sprite& sprite) {
    sprite.setVisible(false);
}
void moveLeft(Sprite& sprite, std::int32_t by) {
    sprite.setLeft(wrappingAdd(sprite.Left(), by));
}
void moveTop(Sprite& sprite, std::int32_t by) {
    sprite.setTop(wrappingAdd(sprite.Top(), by));
}

} // namespace

Playfield::Playfield(SpriteObserver& sprites, TimerSwitch& timers, const WindowTop& window)
    : tan1(textOf(SpriteName::tan1), stored(SpriteName::tan1), sprites),
      tan3(textOf(SpriteName::tan3), stored(SpriteName::tan3), sprites),
      tan2(textOf(SpriteName::tan2), stored(SpriteName::tan2), sprites),
      tan4(textOf(SpriteName::tan4), stored(SpriteName::tan4), sprites),
      bu4(textOf(SpriteName::bu4), stored(SpriteName::bu4), sprites),
      bu1(textOf(SpriteName::bu1), stored(SpriteName::bu1), sprites),
      bu2(textOf(SpriteName::bu2), stored(SpriteName::bu2), sprites),
      bu3(textOf(SpriteName::bu3), stored(SpriteName::bu3), sprites),
      Tdesno(Direction::right, kStoredTimerInterval, timers),
      Tlevo(Direction::left, kStoredTimerInterval, timers),
      Tgore(Direction::up, kStoredTimerInterval, timers),
      Tdole(Direction::down, kStoredTimerInterval, timers), window_(&window) {}

void Playfield::FormCreate() {
    show(tan1);
    hide(tan2);
    hide(tan3);
    hide(tan4);
    gore = 1;
    hide(bu1);
    hide(bu2);
    hide(bu3);
    hide(bu4);
    Tdesno.setEnabled(false);
    Tgore.setEnabled(false);
    Tdole.setEnabled(false);
    Tlevo.setEnabled(false);
}

// Each section re-tests its flag when it is reached, so a turn towards a later section is
// handled again by that section in the same call: such a turn moves the tank two steps.
void Playfield::FormKeyPress(const char Key) {
    if (gore == 1) {
        upSection(Key);
    }
    if (dole == 1) {
        downSection(Key);
    }
    if (levo == 1) {
        leftSection(Key);
    }
    if (desno == 1) {
        rightSection(Key);
    }
}

void Playfield::upSection(const char Key) {
    dole = 0;
    levo = 0;
    desno = 0;
    hide(tan2);
    hide(tan3);
    hide(tan4);
    show(tan1);
    if (Key == ' ') {
        switchOnAlone(Tgore);
        bu1.setLeft(wrappingAdd(tan1.Left(), kShellOffset));
        bu1.setTop(tan1.Top());
        // The window's Top is a screen coordinate, compared with a client one as it comes.
        if (bu1.Top() < window_->Top()) {
            Tgore.setEnabled(false);
        }
    }
    if (Key == 'w') {
        moveTop(tan1, -kTankStep);
    }
    if (Key == 's') {
        gore = 0;
        dole = 1;
        show(tan2);
        hide(tan1);
        placeAtTank(tan2);
        moveTop(tan1, kTankStep);
    }
    if (Key == 'a') {
        gore = 0;
        levo = 1;
        show(tan3);
        hide(tan1);
        placeAtTank(tan3);
        moveLeft(tan1, -kTankStep);
    }
    if (Key == 'd') {
        gore = 0;
        desno = 1;
        show(tan4);
        hide(tan1);
        placeAtTank(tan4);
        moveLeft(tan1, kTankStep);
    }
}

void Playfield::downSection(const char Key) {
    gore = 0;
    levo = 0;
    desno = 0;
    show(tan2);
    hide(tan1);
    hide(tan3);
    hide(tan4);
    placeAtTank(tan2);
    // Any key facing down stops a shell flying up, but only while it is still below the
    // window's own Top (again a screen coordinate against a client one).
    if (bu1.Top() > window_->Top()) {
        Tgore.setEnabled(false);
    }
    if (Key == ' ') {
        switchOnAlone(Tdole);
        bu2.setLeft(wrappingAdd(tan1.Left(), kShellOffset));
        bu2.setTop(wrappingAdd(tan1.Top(), kTankSize));
    }
    if (Key == 's') {
        moveTop(tan1, kTankStep);
    }
    if (Key == 'w') {
        gore = 1; // dole stays 1 until the up section clears it at the next key
        show(tan1);
        hide(tan2);
        moveTop(tan1, -kTankStep);
    }
    if (Key == 'a') {
        dole = 0;
        levo = 1;
        show(tan3);
        hide(tan2);
        placeAtTank(tan3);
        moveLeft(tan1, -kTankStep);
    }
    if (Key == 'd') {
        dole = 0;
        desno = 1;
        show(tan4);
        hide(tan2);
        placeAtTank(tan4);
        moveLeft(tan1, kTankStep);
    }
}

void Playfield::leftSection(const char Key) {
    gore = 0;
    dole = 0;
    desno = 0;
    show(tan3);
    hide(tan1);
    hide(tan2);
    hide(tan4);
    placeAtTank(tan3);
    if (Key == ' ') {
        switchOnAlone(Tlevo);
        bu3.setLeft(tan3.Left());
        bu3.setTop(wrappingAdd(tan3.Top(), kShellOffset));
        if (bu3.Left() < 0) {
            Tlevo.setEnabled(false);
        }
    }
    if (Key == 'a') {
        moveLeft(tan1, -kTankStep);
    }
    if (Key == 'w') {
        gore = 1; // levo stays 1 until the next key
        show(tan1);
        hide(tan3);
        moveTop(tan1, -kTankStep);
    }
    if (Key == 'd') {
        levo = 0;
        desno = 1;
        show(tan4);
        hide(tan3);
        placeAtTank(tan4);
        moveLeft(tan1, kTankStep);
    }
    if (Key == 's') {
        dole = 1; // levo stays 1, and tan3 stays visible under tan2 until the next key
        show(tan2);
        placeAtTank(tan2);
        moveTop(tan1, kTankStep);
    }
}

void Playfield::rightSection(const char Key) {
    gore = 0;
    dole = 0;
    levo = 0;
    show(tan4);
    hide(tan1);
    hide(tan2);
    hide(tan3);
    placeAtTank(tan4);
    if (Key == ' ') {
        bu4.setLeft(wrappingAdd(tan4.Left(), kTankSize));
        bu4.setTop(wrappingAdd(tan4.Top(), kShellOffset));
        switchOnAlone(Tdesno);
        // Equality, not "at least": only a shell placed exactly there is held back.
        if (bu4.Left() == kRightLaunchCheck) {
            Tdesno.setEnabled(false);
        }
    }
    if (Key == 'd') {
        moveLeft(tan1, kTankStep);
    }
    if (Key == 's') {
        dole = 1; // desno stays 1, and tan4 stays visible over tan2 until the next key
        show(tan2);
        placeAtTank(tan2);
        moveTop(tan1, kTankStep);
    }
    if (Key == 'w') {
        gore = 1; // desno stays 1 until the next key
        show(tan1);
        hide(tan4);
        moveTop(tan1, -kTankStep);
    }
    if (Key == 'a') {
        levo = 1; // desno stays 1, and tan4 stays visible over tan3 until the next key
        show(tan3);
        placeAtTank(tan3);
        moveLeft(tan1, -kTankStep);
    }
}

void Playfield::TgoreTimer() {
    fly(bu1, bu2, bu3, bu4, 0, -kShellStep);
}
void Playfield::TdoleTimer() {
    fly(bu2, bu1, bu3, bu4, 0, kShellStep);
}
void Playfield::TlevoTimer() {
    fly(bu3, bu2, bu1, bu4, -kShellStep, 0);
}
void Playfield::TdesnoTimer() {
    fly(bu4, bu2, bu3, bu1, kShellStep, 0);
}

void Playfield::tick(Direction shell) {
    switch (shell) {
    case Direction::up:
        return TgoreTimer();
    case Direction::down:
        return TdoleTimer();
    case Direction::left:
        return TlevoTimer();
    case Direction::right:
        return TdesnoTimer();
    }
}

void Playfield::fly(Sprite& shell, Sprite& hidden1, Sprite& hidden2, Sprite& hidden3,
                    std::int32_t dx, std::int32_t dy) {
    show(shell);
    hide(hidden1);
    hide(hidden2);
    hide(hidden3);
    if (dx != 0) {
        moveLeft(shell, dx);
    } else {
        moveTop(shell, dy);
    }
}

// On first, then the others off, so a failure to start leaves the running timer as it was.
void Playfield::switchOnAlone(ShellTimer& timer) {
    timer.setEnabled(true);
    for (auto member : kTimerMembers) {
        if (&(this->*member) != &timer) {
            (this->*member).setEnabled(false);
        }
    }
}

// Left first, then Top, each read from the tank at that moment: scrolling may shift both.
void Playfield::placeAtTank(Sprite& sprite) {
    sprite.setLeft(tan1.Left());
    sprite.setTop(tan1.Top());
}

Sprite& Playfield::sprite(SpriteName name) {
    return this->*kSpriteMembers[indexOf(name)];
}
const Sprite& Playfield::sprite(SpriteName name) const {
    return this->*kSpriteMembers[indexOf(name)];
}

ShellTimer& Playfield::timer(Direction shell) {
    return this->*kTimerMembers[indexOf(shell)];
}
const ShellTimer& Playfield::timer(Direction shell) const {
    return this->*kTimerMembers[indexOf(shell)];
}

void Playfield::scrollBy(std::int32_t dx, std::int32_t dy) {
    for (auto member : kSpriteMembers) {
        (this->*member).scrollBy(dx, dy);
    }
}

PlayfieldState Playfield::state() const {
    PlayfieldState state;
    for (std::size_t i = 0; i < kSpriteMembers.size(); ++i) {
        const Sprite& sprite = this->*kSpriteMembers[i];
        state.sprites[i] = {sprite.Left(), sprite.Top(), sprite.Visible()};
    }
    for (std::size_t i = 0; i < kTimerMembers.size(); ++i) {
        state.timers[i] = (this->*kTimerMembers[i]).Enabled();
    }
    state.flags = {gore, dole, levo, desno};
    return state;
}

} // namespace game
