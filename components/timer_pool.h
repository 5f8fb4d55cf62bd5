#pragma once

namespace components {

// The system timers that the application's timers draw on. Bounded, as the system's own are,
// so that running out is a path of its own that tests can reach.
class TimerPool {
public:
    explicit TimerPool(int capacity) : capacity_(capacity) {}

    bool acquire() {
        if (inUse_ >= capacity_) {
            return false;
        }
        ++inUse_;
        return true;
    }
    void release() { --inUse_; }

    void setCapacity(int capacity) { capacity_ = capacity; }
    int inUse() const { return inUse_; }

private:
    int capacity_;
    int inUse_ = 0;
};

} // namespace components
