#pragma once

#include <QObject>
#include <QRegion>

#include <cstdint>

class QWidget;

namespace bench {

// Counts what the toolkit repaints in the widgets it watches, scroll bars included, so that a
// tick's cost on the screen can be told apart from its cost in the handler.
class PaintCounter : public QObject {
public:
    // Watches the widget and every widget inside it.
    void watch(QWidget& widget);

    std::int64_t pixels() const { return pixels_; }
    int paints() const { return paints_; }
    // Everything painted since the last reset, in the watched top-level's coordinates.
    const QRegion& painted() const { return painted_; }
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::int64_t pixels_ = 0;
    int paints_ = 0;
    QRegion painted_;
};

} // namespace bench
