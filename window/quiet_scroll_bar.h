#pragma once

#include <QScrollBar>

namespace window {

// A scroll bar that repaints only when what it shows changes. While a shell flies past the edge
// the range grows every tick, yet the thumb moves less than a pixel most of the time; a repaint
// of the whole bar per tick would cost far more than the shell itself.
class QuietScrollBar : public QScrollBar {
public:
    explicit QuietScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;

private:
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look() const;

    Look shown_;
};

} // namespace window
