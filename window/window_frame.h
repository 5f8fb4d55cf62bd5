#pragma once

#include "game/box.h"
#include "restored_frame_correction.h"
#include "window_place.h"

#include <QEvent>
#include <QRect>
#include <QTimer>

#include <optional>

class QWidget;

namespace window {

// The window's outer rectangle in screen coordinates (Left, Top, Width, Height), frame
// included, as the game reads it: refreshed whenever the window is moved, resized, shown or
// changes state, kept as it was while minimized; and the restored window's stored frame, which
// it gets back when the player first restores it.
class WindowFrame {
public:
    WindowFrame(QWidget& window, FramePlacement placement);

    const game::Box& current() const { return current_; }
    const game::Box& stored() const { return stored_; }
    // The stored layout sets the restored frame; the window reads it until it is shown.
    void setStoredLeft(std::int32_t left) { stored_.Left = current_.Left = shown(left); }
    void setStoredTop(std::int32_t top) { stored_.Top = current_.Top = shown(top); }
    void setStoredWidth(std::int32_t width) { stored_.Width = current_.Width = width; }
    void setStoredHeight(std::int32_t height) { stored_.Height = current_.Height = height; }

    // Places the window at its stored frame before its first show; on X11 move() places the
    // frame and resize() sizes the client, and only before the first show, as moving a
    // maximized window would drop its maximized state.
    void placeBeforeShow(bool maximized);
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
    game::Box current_{};
    game::Box stored_{};
    std::optional<RestoredFrameCorrection> correction_;
    QTimer frameCheck_;
    int frameChecks_ = 0;
};

} // namespace window
