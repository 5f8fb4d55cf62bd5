#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Times one call at a time by the wall clock. On a shared machine some calls are preempted and
// last a whole time slice; the median of the calls is the figure, as the mean is not robust.
class CallClock {
public:
    void start() { start_ = std::chrono::steady_clock::now(); }
    void stop(benchmark::State& state) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        state.SetIterationTime(seconds);
        samples_.push_back(seconds);
    }
    void report(benchmark::State& state) {
        if (samples_.empty()) {
            return;
        }
        const auto middle = samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() / 2);
        std::nth_element(samples_.begin(), middle, samples_.end());
        state.counters["median_ns"] = *middle * 1e9;
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> samples_;
};

} // namespace bench
