#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace bench {

// The floor that the toolkit sets for the game: a maximized window that fills what it is asked
// to repaint with the window colour and draws nothing else, the way the game's own window does.
// With its ticker on, a 10 ms precise timer asks for one shell-sized strip per tick, which is
// all that a shell flying right needs.
class BareWindow : public QWidget {
public:
    enum class Mode {
        idle,                // stays until closed
        quitAfterFirstFrame, // ends as soon as its first frame has gone to the screen
        tickOnSpace,         // the space bar starts the ticker, as a shot starts a shell; "s"
                             // stops it, as a turn down stops a shell flying up; any other key
                             // repaints a tank-sized box, as a turn does
    };

    static constexpr QRect kTickArea{400, 248, 27, 9};
    static constexpr QRect kKeyArea{8, 56, 41, 41};
    static constexpr int kTickMs = 10;

    explicit BareWindow(Mode mode);

    void startTicker();
    int ticks() const { return ticks_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    Mode mode_;
    QBasicTimer ticker_;
    int ticks_ = 0;
    bool painted_ = false;
};

} // namespace bench
