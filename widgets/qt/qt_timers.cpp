/*
 * Runs several periodic timers on one QObject: start records Qt's timer id with its client,
 * timerEvent finds the client by that id, and destroying the returned handle stops the timer.
 * Handles point back to the QtTimers, so it must outlive them.
 */
#include "qt_timers.h"

#include <QTimerEvent>

#include <algorithm>

namespace widgets::qt {

class QtTimers::Timer final : public components::SystemTimer {
public:
    Timer(QtTimers& timers, int id) : timers_(&timers), id_(id) {}
    ~Timer() override { timers_->stop(id_); }

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    QtTimers* timers_;
    int id_;
};

std::unique_ptr<components::SystemTimer> QtTimers::start(std::int32_t periodMs,
                                                         components::TimerClient& client) {
    const int id = startTimer(periodMs, Qt::PreciseTimer);
    if (id == 0) {
        return nullptr;
    }
    running_.emplace_back(id, &client);
    return std::make_unique<Timer>(*this, id);
}

void QtTimers::stop(int id) {
    killTimer(id);
    std::erase_if(running_, [id](const auto& timer) { return timer.first == id; });
}

void QtTimers::timerEvent(QTimerEvent* event) {
    const auto timer = std::find_if(running_.begin(), running_.end(),
                                    [event](const auto& t) { return t.first == event->timerId(); });
    if (timer == running_.end()) {
        QObject::timerEvent(event);
        return;
    }
    // The tick comes last and the iterator is not used after it, since a client that stops or
    // starts a timer here changes running_.
    timer->second->timerTick();
}

} // namespace widgets::qt
