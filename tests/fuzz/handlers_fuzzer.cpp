// Guards the handlers against any game, however odd, that ends elsewhere than the model says.
// Plays a game decoded from the input through the real handlers and, after every event,
// compares the whole playfield with the independent net-effect model.
//
// Input: three header bytes choose the window's Top and the tank's start (Left, Top), each
// an interesting value plus a small offset, near the 32-bit limits too; every following byte
// is one event:
//   0x00..0xEF  that character typed
//   0xF0..0xF7  1 to 8 ticks of whichever shell timer is on
//   0xF8 b      the player moves the window: its Top becomes the value that b chooses
//   0xF9 x y    the player scrolls the view between two events by (x, y), signed bytes
//   0xFA        the next timer that a handler switches on cannot be started
//   0xFB..0xFF c  the character c typed (so that 0xF0..0xFF can be typed too)

#include "tests/game/fakes.h"
#include "tests/game/net_effect_model.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <span>
#include <stdexcept>

namespace {

using game::Direction;
using game::PlayfieldState;
using game::testing::NetEffectModel;
using game::testing::PlayfieldFixture;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Values at which the handlers compare or wrap: the window's Top when maximized and restored,
// the right shell's launch column, both 32-bit limits.
constexpr std::array<std::int32_t, 16> kInteresting{
    0, 8, 19, 56, 117, 955, 959, 1000, -4, -41, -300, kMax, kMin, kMax / 2, kMin / 2, 1 << 24};

std::int32_t wrapAdd(std::int32_t value, std::int32_t by) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                     static_cast<std::uint32_t>(by));
}

std::int32_t chosen(std::uint8_t byte) {
    return wrapAdd(kInteresting[byte >> 4], (byte & 0x0F) - 8);
}

class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
    bool empty() const { return at_ >= data_.size(); }
    std::uint8_t next() { return empty() ? 0 : data_[at_++]; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

const std::set<std::array<std::uint8_t, 4>> kReachableFlags{
    {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 0, 0},
    {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
};

[[noreturn]] void fail(std::size_t event, const char* what, const PlayfieldState& actual,
                       const PlayfieldState* wanted = nullptr) {
    std::fprintf(stderr, "event %zu: %s\n", event, what);
    for (std::size_t i = 0; i < actual.sprites.size(); ++i) {
        const auto& a = actual.sprites[i];
        std::fprintf(stderr, "  sprite %zu: %d, %d, %s", i, a.Left, a.Top,
                     a.Visible ? "shown" : "hidden");
        if (wanted != nullptr) {
            const auto& w = wanted->sprites[i];
            std::fprintf(stderr, "   model: %d, %d, %s", w.Left, w.Top,
                         w.Visible ? "shown" : "hidden");
        }
        std::fprintf(stderr, "\n");
    }
    for (std::size_t i = 0; i < 4; ++i) {
        std::fprintf(stderr, "  timer %zu: %d flag %d", i, actual.timers[i], actual.flags[i]);
        if (wanted != nullptr) {
            std::fprintf(stderr, "   model: %d flag %d", wanted->timers[i], wanted->flags[i]);
        }
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

// What the handlers told the platform, replayed: a timer the game believes on but never
// started (or the reverse) would never tick, or tick for ever.
std::array<bool, 4> platformTimers(const game::testing::FakeTimers& timers) {
    std::array<bool, 4> on{};
    for (const auto& change : timers.log) {
        on[game::indexOf(change.shell)] = change.on;
    }
    return on;
}

void check(PlayfieldFixture& f, const NetEffectModel& model, std::size_t event) {
    const PlayfieldState state = f.playfield.state();
    if (!(state == model.state())) {
        fail(event, "the handlers and the model disagree", state, &model.state());
    }
    if (std::count(state.timers.begin(), state.timers.end(), true) > 1) {
        fail(event, "more than one shell timer is on", state);
    }
    if (!kReachableFlags.contains(state.flags)) {
        fail(event, "the direction flags hold a set no game can reach", state);
    }
    if (platformTimers(f.timers) != state.timers) {
        fail(event, "the platform's timers differ from the game's", state);
    }
    for (const auto& change : f.observer.changes) {
        if (change.before == change.after && change.wasVisible == change.visible) {
            fail(event, "a setter reported a change that changed nothing", state);
        }
    }
    f.observer.changes.clear();
}

void tickOnce(PlayfieldFixture& f, NetEffectModel& model) {
    // The platform ticks only a timer that is on.
    for (Direction d : game::kDirections) {
        if (f.playfield.timer(d).Enabled()) {
            f.playfield.tick(d);
            break;
        }
    }
    model.tick();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in({data, size});
    PlayfieldFixture f;
    f.window.top = chosen(in.next());
    const std::int32_t startLeft = chosen(in.next());
    const std::int32_t startTop = chosen(in.next());
    f.playfield.tan1.setLeft(startLeft);
    f.playfield.tan1.setTop(startTop);
    f.observer.changes.clear();
    NetEffectModel model(f.playfield.state());

    for (std::size_t event = 0; !in.empty(); ++event) {
        const std::uint8_t byte = in.next();
        if (byte >= 0xF0 && byte <= 0xF7) {
            for (int i = 0; i <= (byte & 0x07); ++i) {
                tickOnce(f, model);
            }
        } else if (byte == 0xF8) {
            f.window.top = chosen(in.next());
        } else if (byte == 0xF9) {
            const auto dx = static_cast<std::int8_t>(in.next());
            const auto dy = static_cast<std::int8_t>(in.next());
            f.playfield.scrollBy(dx, dy);
            for (auto& sprite : model.state().sprites) {
                sprite.Left = wrapAdd(sprite.Left, dx);
                sprite.Top = wrapAdd(sprite.Top, dy);
            }
        } else if (byte == 0xFA) {
            f.timers.startsLeft = 0;
            continue; // the refusal applies to the next event
        } else {
            const char key = static_cast<char>(byte >= 0xFB ? in.next() : byte);
            const bool refusing = f.timers.startsLeft == 0;
            try {
                f.playfield.FormKeyPress(key);
                model.key(key, f.window.top);
            } catch (const std::runtime_error&) {
                if (!refusing) {
                    fail(event, "a handler raised an error with every timer available",
                         f.playfield.state());
                }
                // The handler stopped at the refused switch; the model knows nothing of that,
                // so it goes on from where the handler left the playfield.
                model = NetEffectModel(f.playfield.state());
            }
        }
        f.timers.startsLeft = -1;
        check(f, model, event);
    }
    return 0;
}
