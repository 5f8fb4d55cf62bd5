#pragma once

#include "components/widget_set.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace widgets::qt {

// The system timers, on one object that outlives them all: a timer may be stopped from inside
// its own tick, which must not destroy the object that Qt is delivering the tick to.
class QtTimers final : public QObject {
public:
    // Precise, so that a shell flies steadily; none when Qt has no timer left.
    std::unique_ptr<components::SystemTimer> start(std::int32_t periodMs,
                                                   components::TimerClient& client);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    class Timer;
    void stop(int id);

    std::vector<std::pair<int, components::TimerClient*>> running_;
};

} // namespace widgets::qt
