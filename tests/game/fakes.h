#pragma once

#include "game/playfield.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::testing {

// Records every reported change; optionally reacts to it as the window's scrolling would.
class RecordingObserver final : public SpriteObserver {
public:
    struct Change {
        std::string sprite;
        Box before;
        bool wasVisible;
        Box after;
        bool visible;
    };

    void spriteChanged(const Sprite& sprite, const Box& before, bool wasVisible) override {
        changes.push_back(
            {std::string(sprite.name()), before, wasVisible, sprite.bounds(), sprite.Visible()});
        if (onChange) {
            onChange(sprite);
        }
    }

    std::vector<Change> changes;
    std::function<void(const Sprite&)> onChange;
};

// The platform's timers: records switches and can refuse to start a timer.
class FakeTimers final : public TimerSwitch {
public:
    void startTimer(Direction shell, std::int32_t intervalMs) override {
        if (startsLeft == 0) {
            throw std::runtime_error("Not enough timers available");
        }
        if (startsLeft > 0) {
            --startsLeft;
        }
        log.push_back({shell, true, intervalMs});
    }
    void stopTimer(Direction shell) override { log.push_back({shell, false, 0}); }

    struct Switch {
        Direction shell;
        bool on;
        std::int32_t intervalMs;
        friend bool operator==(const Switch&, const Switch&) = default;
    };
    std::vector<Switch> log;
    int startsLeft = -1; // negative: never fails
};

class FakeWindowTop final : public WindowTop {
public:
    std::int32_t Top() const override { return top; }
    std::int32_t top = 0;
};

// A playfield wired to the fakes above, created as the window creates it.
struct PlayfieldFixture {
    RecordingObserver observer;
    FakeTimers timers;
    FakeWindowTop window;
    Playfield playfield{observer, timers, window};

    PlayfieldFixture() { playfield.FormCreate(); }

    void type(std::string_view keys) {
        for (char key : keys) {
            playfield.FormKeyPress(key);
        }
    }
};

} // namespace game::testing
