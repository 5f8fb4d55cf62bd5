#pragma once

#include "game/box.h"
#include "restored_frame_correction.h"
#include "window_place.h"

#include <QEvent>
#include <QRect>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace widgets::qt {

// The window's outer rectangle in screen coordinates (Left, Top, Width, Height), frame
// included, as the game reads it: refreshed whenever the window is moved, resized, shown or
// changes state, kept as it was while minimized; and the restored window's stored frame, which
// it gets back when the player first restores it.
class WindowFrame {
public:
    // `changed` hears of every refresh.
    WindowFrame(QWidget& window, FramePlacement placement,
                std::function<void(const game::Box&)> changed = {});

    const game::Box& current() const { return current_; }

    // Places the window at its stored frame before its first show; on X11 move() places the
    // frame and resize() sizes the client, and only before the first show, as moving a
    // maximized window would drop its maximized state.
    void placeBeforeShow(const game::Box& stored, bool maximized);
    // Called after Qt has handled each of the window's events.
    void windowEvent(QEvent::Type type);

private:
    std::int32_t shown(std::int32_t coordinate) const {
        return placement_ == FramePlacement::onScreen ? coordinate : 0;
    }
    void refresh();
    QRect outerFrame() const;

    QWidget* window_;
    FramePlacement placement_;
    std::function<void(const game::Box&)> changed_;
    game::Box current_{};
    std::optional<RestoredFrameCorrection> correction_;
    QTimer frameCheck_;
    int frameChecks_ = 0;
};

} // namespace widgets::qt
