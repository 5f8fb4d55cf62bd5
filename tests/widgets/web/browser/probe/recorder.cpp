/*
 * Turns window and timer callbacks into text lines passed to probe_note, in the order the
 * callbacks arrive. The resize, key, paint and scroll handlers write their line first and consult
 * the shared throw plan last, so a handler that throws has still left its line.
 */
#include "recorder.h"

#include <stdexcept>

extern "C" void probe_note(const char* line);

namespace widgets::web::probe {

namespace {

std::string boxText(const game::Box& box) {
    return std::to_string(box.Left) + ' ' + std::to_string(box.Top) + ' ' +
           std::to_string(box.Width) + ' ' + std::to_string(box.Height);
}

} // namespace

void note(const std::string& line) {
    probe_note(line.c_str());
}

void throwIfPlanned(std::optional<PlannedThrow>& plan, const std::string& handler) {
    if (!plan || plan->handler != handler) {
        return;
    }
    // The flag is copied out because reset destroys the plan, and the reset must precede the
    // throw: a plan left set would make the same handler throw at every later call.
    const bool standard = plan->standard;
    plan.reset();
    if (standard) {
        throw std::runtime_error("thrown by the " + handler + " handler");
    }
    // An int is no std::exception, so a handler catching only that type lets it pass.
    throw 7;
}

void RecordingWindowEvents::frameChanged(const game::Box& outer) {
    note("frame " + boxText(outer));
}

void RecordingWindowEvents::clientResized() {
    const components::Size size = clientSize ? clientSize() : components::Size{};
    note("resized " + std::to_string(size.Width) + ' ' + std::to_string(size.Height));
    if (plannedThrow != nullptr) {
        throwIfPlanned(*plannedThrow, "resize");
    }
}

void RecordingWindowEvents::characterTyped(char Key) {
    // Where char is signed, byte 255 would otherwise be logged as -1.
    note("char " + std::to_string(static_cast<unsigned char>(Key)));
    if (plannedThrow != nullptr) {
        throwIfPlanned(*plannedThrow, "key");
    }
}

void RecordingWindowEvents::paint(std::span<const game::Box> region, components::Surface& surface) {
    std::string line = "paint";
    for (const game::Box& rect : region) {
        line += ' ' + boxText(rect);
        surface.fill(rect, background);
    }
    note(line);
    // Drawn after the fills, which would otherwise cover it.
    if (picture != nullptr) {
        surface.drawPicture(at.Left, at.Top, *picture, source);
    }
    if (plannedThrow != nullptr) {
        throwIfPlanned(*plannedThrow, "paint");
    }
}

void RecordingWindowEvents::scrolledTo(components::Orientation bar, std::int32_t position) {
    note(std::string("scroll ") + (bar == components::Orientation::horizontal ? "h " : "v ") +
         std::to_string(position));
    if (plannedThrow != nullptr) {
        throwIfPlanned(*plannedThrow, "scroll");
    }
}

void RecordingWindowEvents::systemColoursChanged() {
    note("colours");
}

void RecordingWindowEvents::closed() {
    note("closed");
}

void RecordingTicks::timerTick() {
    // Counted before the callback, so the first tick passes 1.
    ++count;
    note("tick " + std::to_string(number_) + ' ' + std::to_string(count));
    if (onTick) {
        onTick(count);
    }
}

} // namespace widgets::web::probe
