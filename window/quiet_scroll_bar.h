#pragma once

#include <QScrollBar>

#include <optional>

namespace window {

// A scroll bar that repaints only what changes of it. While a shell flies past the edge the
// range grows every tick: at first the thumb's end moves a few pixels a tick, later less than a
// pixel most of the time. A repaint of the whole bar per tick would cost far more than the shell.
class QuietScrollBar : public QScrollBar {
public:
    explicit QuietScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look() const;
    // The part of the bar in which `from` and `to` draw different pixels.
    QRegion difference(const Look& from, const Look& to) const;

    std::optional<Look> painted_; // as the last paint left the screen
};

} // namespace window
