#include "shown_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace widgets::qt::testing {
namespace {

using components::TimerPool;
using components::TTimer;

// Guards Enabled: only a change acts, switching on draws one system timer, off gives it back.
TEST(Timer, EnabledActsOnlyOnAChange) {
    TimerPool pool(4);
    TTimer timer(application(), pool);
    timer.setInterval(1);
    timer.setEnabled(true);
    timer.setEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(pool.inUse(), 1);
    timer.setEnabled(false);
    timer.setEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(pool.inUse(), 0);
}

// Guards the period: never below 10 ms, and the first tick one period after switching on.
TEST(Timer, TicksComeNoSoonerThanTenMilliseconds) {
    TimerPool pool(4);
    TTimer timer(application(), pool);
    timer.setInterval(1);
    EXPECT_EQ(timer.periodMs(), 10);
    timer.setInterval(25);
    EXPECT_EQ(timer.periodMs(), 25);
    timer.setInterval(1);
    std::vector<qint64> ticks;
    QElapsedTimer clock;
    timer.OnTimer = [&](components::TObject* Sender) {
        EXPECT_EQ(Sender, &timer);
        ticks.push_back(clock.nsecsElapsed());
    };
    clock.start();
    timer.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 5000));
    timer.setEnabled(false);
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_GE(ticks[0], 9'000'000);
    EXPECT_GE(ticks[1] - ticks[0], 5'000'000);
    const auto count = ticks.size();
    QTest::qWait(30);
    EXPECT_EQ(ticks.size(), count); // none after switching off
}

// Guards the failure path: the error box with the message and the title, the state as the
// handler left it before the failing switch, and the game going on afterwards.
TEST(Timer, RunningOutOfTimersShowsTheErrorBoxAndPlayGoesOn) {
    ShownForm f;
    TimerPool& pool = application().timerPool();
    pool.setCapacity(pool.inUse());
    struct Seen {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
    } seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(),
                static_cast<int>(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
    });
    const game::Box shellBefore = f.playfield().bu1.bounds();
    f.type(" ");
    pool.setCapacity(16);
    EXPECT_EQ(seen.caption, "tank");
    EXPECT_EQ(seen.text, "Not enough timers available");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_FALSE(f.playfield().Tgore.Enabled());
    EXPECT_EQ(f.playfield().bu1.bounds(), shellBefore); // the rest of the handler was skipped
    f.type("w");
    EXPECT_EQ(f.playfield().tan1.Top(), 52);
    f.type(" ");
    EXPECT_TRUE(f.playfield().Tgore.Enabled());
    f.playfield().Tgore.setEnabled(false);
}

} // namespace
} // namespace widgets::qt::testing
