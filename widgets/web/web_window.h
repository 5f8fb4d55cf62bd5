#pragma once

#include "components/widget_set.h"
#include "scroll_bar.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace widgets::web {

// The form's window in a browser: the canvas that fills the page's viewport is its client area,
// the browser window's outer frame is its frame. It draws its own scroll bars into the canvas,
// collects the damage of a handler and repaints it once the handler has returned.
class WebWindow final : public components::NativeWindow {
public:
    WebWindow(components::WindowEvents& events, std::int32_t barThickness);
    ~WebWindow() override;

    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    void show(const game::Box& restored, components::ShowState state) override;
    bool visible() const override { return shown_; }
    components::Size clientSize() const override;
    components::Size clientRoom() const override { return room_; }
    components::Size scrollBarThickness() const override { return {thickness_, thickness_}; }
    void setScrollBars(const components::ScrollBars& bars) override;
    void scrollContent(std::int32_t dx, std::int32_t dy) override;
    void invalidate(const game::Box& rect) override;
    void invalidateAll() override;

    // What the page reports, each between two handlers.
    void typed(std::string_view key, unsigned modifiers, bool& keptFromBrowser);
    void resized();
    void coloursChanged();
    void pointer(int kind, std::int32_t x, std::int32_t y);
    void wheel(std::int32_t x, std::int32_t y, double lines);
    void heldBarRepeats();

    // Before a key, and when the page learns that the browser window changed: the frame as the
    // browser reports it now (there is no event for a move of the browser window).
    void refreshFrame();
    // After every handler: draws what it damaged, and the bars where they changed.
    void repaint();

private:
    ScrollBarControl& bar(components::Orientation orientation);
    void placeBars();
    void barMoved(components::Orientation orientation, std::int32_t position);
    void paintBars();

    components::WindowEvents* events_;
    std::int32_t thickness_;
    components::Size room_{};
    game::Box frame_{};
    bool shown_ = false;
    std::array<ScrollBarControl, 2> bars_;
    std::vector<game::Box> damage_;
    bool barsStale_ = true;
    std::array<BarLayout, 2> barsDrawn_{};
    std::array<BarPart, 2> pressedDrawn_{};
};

} // namespace widgets::web
