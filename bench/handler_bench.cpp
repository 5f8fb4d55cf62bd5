#include "handler_bench.h"

#include "null_seams.h"
#include "playfield_setup.h"

#include <benchmark/benchmark.h>

#include "call_clock.h"

#include <optional>
#include <string>

namespace bench {

namespace {

// Each key press changes the state it is measured from, so every press gets a fresh playfield
// of its own. They are made in batches, outside the timing, small enough to stay in the cache.
constexpr std::size_t kBatch = 256;

// A flight short enough to stay inside the window from home in every direction.
constexpr int kTicksPerFlight = 20;

void keyWithNullObserver(benchmark::State& state, const FacingCase& facing, char key) {
    NullSeams seams;
    std::array<std::optional<game::Playfield>, kBatch> playfields;
    std::size_t next = kBatch;
    for (auto _ : state) {
        if (next == kBatch) {
            state.PauseTiming();
            for (auto& playfield : playfields) {
                playfield.emplace(seams, seams, seams);
                if (!faceSteadily(*playfield, facing)) {
                    state.SkipWithError("the tank did not settle on one facing");
                }
            }
            next = 0;
            state.ResumeTiming();
        }
        playfields[next++]->FormKeyPress(key);
    }
}

// What the batches themselves cost per call: the floor under the figures above.
void emptyBatch(benchmark::State& state) {
    std::size_t next = kBatch;
    for (auto _ : state) {
        if (next == kBatch) {
            state.PauseTiming();
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(++next);
    }
}

void tickWithNullObserver(benchmark::State& state, game::Direction shell) {
    NullSeams seams;
    game::Playfield playfield(seams, seams, seams);
    faceSteadily(playfield, kFacings[game::indexOf(shell)]);
    playfield.FormKeyPress(' ');
    playfield.tick(shell); // shows the shell: from here on every tick is the same move
    for (auto _ : state) {
        playfield.tick(shell);
    }
}

// What timing one call costs by itself: the floor under the figures with the real window.
void emptyCall(benchmark::State& state) {
    CallClock clock;
    for (auto _ : state) {
        clock.start();
        clock.stop(state);
    }
    clock.report(state);
}

// One form for all, so each press is timed alone: the state is put back and the damage
// repainted outside the timing, as the event loop would between two keys.
void keyWithForm(benchmark::State& state, ShownWindows& windows, const FacingCase& facing,
                 char key) {
    game::Playfield& playfield = windows.playfield();
    CallClock clock;
    for (auto _ : state) {
        if (!faceSteadily(playfield, facing)) {
            state.SkipWithError("the tank did not settle on one facing");
        }
        ShownWindows::settle();
        clock.start();
        playfield.FormKeyPress(key);
        clock.stop(state);
    }
    clock.report(state);
    ShownWindows::settle();
}

void tickWithForm(benchmark::State& state, ShownWindows& windows, game::Direction shell) {
    game::Playfield& playfield = windows.playfield();
    const FacingCase& facing = kFacings[game::indexOf(shell)];
    int ticks = kTicksPerFlight;
    CallClock clock;
    for (auto _ : state) {
        if (ticks == kTicksPerFlight) {
            faceSteadily(playfield, facing);
            playfield.FormKeyPress(' ');
            playfield.tick(shell);
            ticks = 0;
        }
        ShownWindows::settle();
        clock.start();
        playfield.tick(shell);
        clock.stop(state);
        ++ticks;
    }
    clock.report(state);
    ShownWindows::settle();
}

std::string nameOf(std::string_view what, std::string_view observer, std::string_view facing,
                   std::string_view key = {}) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "/" + std::string at -O3.
    std::string name(what);
    for (std::string_view part : {observer, facing, key}) {
        if (!part.empty()) {
            name += '/';
            name += part;
        }
    }
    return name;
}

} // namespace

void registerHandlerBenchmarks(ShownWindows& windows) {
    benchmark::RegisterBenchmark("Calibration/empty_batch", emptyBatch);
    benchmark::RegisterBenchmark("Calibration/empty_call", emptyCall)->UseManualTime();
    for (const FacingCase& facing : kFacings) {
        for (const KeyCase& key : kKeys) {
            benchmark::RegisterBenchmark(
                nameOf("FormKeyPress", "null", facing.name, key.name).c_str(),
                [&facing, key](benchmark::State& state) {
                    keyWithNullObserver(state, facing, key.key);
                });
        }
    }
    for (const auto& parts : game::kDirectionParts) {
        benchmark::RegisterBenchmark(("Tick/null/" + std::string(parts.tickHandler)).c_str(),
                                     [shell = parts.direction](benchmark::State& state) {
                                         tickWithNullObserver(state, shell);
                                     });
    }
    for (const FacingCase& facing : kFacings) {
        for (const KeyCase& key : kKeys) {
            benchmark::RegisterBenchmark(
                nameOf("FormKeyPress", "form", facing.name, key.name).c_str(),
                [&windows, &facing, key](benchmark::State& state) {
                    keyWithForm(state, windows, facing, key.key);
                })
                ->UseManualTime();
        }
    }
    for (const auto& parts : game::kDirectionParts) {
        benchmark::RegisterBenchmark(("Tick/form/" + std::string(parts.tickHandler)).c_str(),
                                     [&windows, shell = parts.direction](benchmark::State& state) {
                                         tickWithForm(state, windows, shell);
                                     })
            ->UseManualTime();
    }
}

} // namespace bench
