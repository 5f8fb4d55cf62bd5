#pragma once

#include "components/widget_set.h"

#include <cstdint>

namespace widgets::web {

// A periodic timer of the page's, kept to the clock: a late tick shortens the wait for the next,
// and ticks missed altogether (a hidden tab) are merged into one, as a system timer's are.
class WebTimer final : public components::SystemTimer {
public:
    WebTimer(std::int32_t periodMs, components::TimerClient& client);
    ~WebTimer() override;

    WebTimer(const WebTimer&) = delete;
    WebTimer& operator=(const WebTimer&) = delete;

private:
    std::int32_t id_;
};

} // namespace widgets::web
