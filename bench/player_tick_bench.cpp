#include "handler_bench.h"

#include "playfield_setup.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>

#include "call_clock.h"

#include <algorithm>
#include <string>

namespace bench {

namespace {

constexpr int kTicksPerFlight = 20;
// How far past the window's edge a shell is put to fly with the scroll bar growing.
constexpr std::int32_t kBeyondEdge = 50;

enum class Where { inside, beyondEdge };

QRect toRect(const game::Box& box) {
    return {box.Left, box.Top, box.Width, box.Height};
}

struct PaintTally {
    std::int64_t pixels = 0;
    std::int64_t area = 0;
    std::int64_t largest = 0;
    std::int64_t beyondBoxes = 0;
    std::int64_t wholeViewport = 0;

    // Pixels painted count every widget that painted them (a scroll bar over its container over
    // the window); the area counts each screen pixel once.
    void add(const PaintCounter& paints) {
        pixels += paints.pixels();
        largest = std::max(largest, paints.pixels());
        for (const QRect& rect : paints.painted()) {
            area += std::int64_t{rect.width()} * rect.height();
        }
    }

    void report(benchmark::State& state) const {
        state.counters["px_per_tick"] =
            benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
        state.counters["area_px_per_tick"] =
            benchmark::Counter(static_cast<double>(area), benchmark::Counter::kAvgIterations);
        state.counters["px_max"] = static_cast<double>(largest);
        state.counters["beyond_boxes"] = static_cast<double>(beyondBoxes);
        state.counters["whole_window"] = static_cast<double>(wholeViewport);
    }
};

// Fires and, for a flight past the edge, moves the shell there, then shows it with a first
// tick: every timed tick after this is the same move.
void launch(ShownWindows& windows, game::Direction shell, Where where) {
    game::Playfield& playfield = windows.playfield();
    faceSteadily(playfield, kFacings[game::indexOf(shell)]);
    playfield.FormKeyPress(' ');
    if (where == Where::beyondEdge) {
        game::Sprite& sprite = playfield.sprite(game::partsOf(shell).shell);
        const QSize area = windows.window().viewport()->size();
        if (shell == game::Direction::right) {
            sprite.setLeft(area.width() + kBeyondEdge);
        } else {
            sprite.setTop(area.height() + kBeyondEdge);
        }
    }
    playfield.tick(shell);
    ShownWindows::settle();
}

void tickAsSeen(benchmark::State& state, ShownWindows& windows, game::Direction shell,
                Where where) {
    game::Playfield& playfield = windows.playfield();
    widgets::qt::QtWindow& window = windows.window();
    const game::Sprite& sprite = playfield.sprite(game::partsOf(shell).shell);
    PaintCounter& paints = windows.formPaints();
    PaintTally tally;
    int ticks = kTicksPerFlight;
    CallClock clock;
    for (auto _ : state) {
        if (ticks == kTicksPerFlight) {
            launch(windows, shell, where);
            ticks = 0;
        }
        const QRect before = toRect(sprite.bounds());
        paints.reset();
        clock.start();
        playfield.tick(shell);
        ShownWindows::settle();
        clock.stop(state);
        ++ticks;

        const QRect viewport(window.viewport()->mapTo(&window, QPoint(0, 0)),
                             window.viewport()->size());
        const QRegion boxes =
            QRegion(before.united(toRect(sprite.bounds()))).translated(viewport.topLeft()) &
            viewport;
        tally.add(paints);
        if (!(paints.painted() - boxes).isEmpty()) {
            ++tally.beyondBoxes;
        }
        if ((QRegion(viewport) - paints.painted()).isEmpty()) {
            ++tally.wholeViewport;
        }
    }
    tally.report(state);
    clock.report(state);
    // Back home, so that no scroll bar stays for the next benchmark.
    faceSteadily(playfield, kFacings[0]);
    ShownWindows::settle();
}

// The floor: the bare window asks for the same strip as a shell flying right and repaints it.
void bareTick(benchmark::State& state, ShownWindows& windows) {
    BareWindow& bare = windows.bare();
    PaintCounter& paints = windows.barePaints();
    PaintTally tally;
    CallClock clock;
    for (auto _ : state) {
        paints.reset();
        clock.start();
        bare.update(BareWindow::kTickArea);
        ShownWindows::settle();
        clock.stop(state);
        tally.add(paints);
    }
    tally.report(state);
    clock.report(state);
}

} // namespace

void registerPlayerTickBenchmarks(ShownWindows& windows) {
    benchmark::RegisterBenchmark("TickAsSeen/bare/update_27x9", [&windows](
                                                                    benchmark::State& state) {
        bareTick(state, windows);
    })->UseManualTime();
    for (const auto& parts : game::kDirectionParts) {
        benchmark::RegisterBenchmark(
            ("TickAsSeen/form/" + std::string(parts.tickHandler) + "/inside").c_str(),
            [&windows, shell = parts.direction](benchmark::State& state) {
                tickAsSeen(state, windows, shell, Where::inside);
            })
            ->UseManualTime();
    }
    for (const auto& parts :
         {game::partsOf(game::Direction::right), game::partsOf(game::Direction::down)}) {
        benchmark::RegisterBenchmark(
            ("TickAsSeen/form/" + std::string(parts.tickHandler) + "/beyond_edge").c_str(),
            [&windows, shell = parts.direction](benchmark::State& state) {
                tickAsSeen(state, windows, shell, Where::beyondEdge);
            })
            ->UseManualTime();
    }
}

} // namespace bench
