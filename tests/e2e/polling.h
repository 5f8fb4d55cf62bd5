#pragma once

#include <chrono>
#include <thread>

namespace e2e {

// Polls until the condition holds or the time is up; returns whether it held. Every wait of the
// play-through tests is one of these rather than a fixed sleep.
template <class Condition>
bool pollUntil(Condition condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds every = std::chrono::milliseconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(every);
    }
}

} // namespace e2e
