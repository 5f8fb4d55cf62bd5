#pragma once

#include "components/widget_set.h"

#include <functional>
#include <optional>
#include <string>

namespace widgets::web::probe {

// Writes one line to the page's log, which the tests' driver reads ("char 119", "tick 0 12").
void note(const std::string& line);

// Which handler throws next, and what: a standard exception, or anything else.
struct PlannedThrow {
    std::string handler;
    bool standard = true;
};

// Throws as planned when `handler` is the one named, once.
void throwIfPlanned(std::optional<PlannedThrow>& plan, const std::string& handler);

// What a window reports, written to the log in order; its repaint fills the damaged region with
// one colour and copies a picture over it, as a form does.
class RecordingWindowEvents final : public components::WindowEvents {
public:
    void frameChanged(const game::Box& outer) override;
    void clientResized() override;
    void characterTyped(char Key) override;
    void paint(std::span<const game::Box> region, components::Surface& surface) override;
    void scrolledTo(components::Orientation bar, std::int32_t position) override;
    void systemColoursChanged() override;
    void closed() override;

    components::Colour background{255, 255, 255};
    // The picture drawn at `at`, its part `source`, if any.
    const components::NativePicture* picture = nullptr;
    game::Box source{};
    game::Box at{};
    std::optional<PlannedThrow>* plannedThrow = nullptr;
    std::function<components::Size()> clientSize;
};

// A timer's client that logs each tick with the timer's number and the tick's count, and does at
// a given tick what a test asks (block the page, stop the timer).
class RecordingTicks final : public components::TimerClient {
public:
    explicit RecordingTicks(int number) : number_(number) {}
    void timerTick() override;

    int count = 0;
    std::function<void(int count)> onTick;

private:
    int number_;
};

} // namespace widgets::web::probe
