#pragma once

#include "components/widget_set.h"
#include "window_frame.h"

#include <QAbstractScrollArea>
#include <QRegion>

#include <vector>

namespace widgets::qt {

// The form's window on Qt: a scroll area whose viewport is the client area. It paints through
// the form, hands it typed characters, the frame's moves and the player's scrolling, and keeps
// every key to the game.
class QtWindow final : public QAbstractScrollArea, public components::NativeWindow {
public:
    explicit QtWindow(components::WindowEvents& events);
    ~QtWindow() override;

    void show(const game::Box& restored, components::ShowState state) override;
    bool visible() const override { return isVisible(); }
    components::Size clientSize() const override;
    components::Size clientRoom() const override;
    components::Size scrollBarThickness() const override;
    void setScrollBars(const components::ScrollBars& bars) override;
    void scrollContent(std::int32_t dx, std::int32_t dy) override;
    void invalidate(const game::Box& rect) override;
    void invalidateAll() override;

    // The window manager asked to close this window while a modal box blocks it.
    void closeRequested();

    // What the last repaint covered, so that tests and benchmarks can see what a change costs.
    const QRegion& lastPaintedRegion() const { return lastPainted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    components::WindowEvents* events_;
    WindowFrame frame_;
    QRegion lastPainted_;
    std::vector<game::Box> region_; // of the repaint under way, kept to spare an allocation
};

} // namespace widgets::qt
