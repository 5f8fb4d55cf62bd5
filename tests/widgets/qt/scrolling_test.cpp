#include "shown_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

#include <array>
#include <limits>
#include <memory>
#include <string>

namespace widgets::qt::testing {
namespace {

using game::Direction;

struct RightShot : ::testing::Test {
    ShownForm f;
    QScrollBar* bar() { return f.window().horizontalScrollBar(); }

    // Fires right from the start and lets the shell fly until its box passes the right edge.
    void flyPastTheRightEdge() {
        f.type("d ");
        const int width = f.window().viewport()->width();
        while (f.playfield().bu4.Left() + f.playfield().bu4.Width() <= width) {
            ASSERT_FALSE(bar()->isVisible());
            f.tick(Direction::right);
        }
    }

    std::array<std::int32_t, 8> lefts() {
        std::array<std::int32_t, 8> result{};
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i] = f.playfield().sprite(game::kStoredSprites[i].name).Left();
        }
        return result;
    }
};

// Guards the automatic bar: shown once the shell passes the edge, its range growing with it.
TEST_F(RightShot, BringsUpAHorizontalBarThatGrowsTenPixelsATick) {
    flyPastTheRightEdge();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_FALSE(f.window().verticalScrollBar()->isVisible());
    const int visible = f.window().viewport()->width();
    EXPECT_EQ(bar()->pageStep(), visible);
    for (int tick = 0; tick < 5; ++tick) {
        const int before = bar()->maximum();
        f.tick(Direction::right);
        EXPECT_EQ(bar()->maximum(), before + 10);
        // The range runs to the shell's right edge.
        EXPECT_EQ(bar()->maximum() + visible, f.playfield().bu4.Left() + f.playfield().bu4.Width());
    }
    EXPECT_TRUE(f.looksRight());
}

// Guards the bar going away with the shell that needed it.
TEST_F(RightShot, HidingTheShellRemovesTheBar) {
    flyPastTheRightEdge();
    f.type("w "); // turn up and fire: the first tick of the up shell hides the right one
    f.tick(Direction::up);
    EXPECT_FALSE(f.playfield().bu4.Visible());
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(f.looksRight());
}

// Guards the arrow: 8 pixels, and every sprite's Left moves with the view, hidden ones too.
TEST_F(RightShot, AnArrowClickScrollsEightPixelsAndShiftsEverySprite) {
    flyPastTheRightEdge();
    for (int tick = 0; tick < 3; ++tick) {
        f.tick(Direction::right);
    }
    const auto before = lefts();
    bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    f.settle();
    EXPECT_EQ(bar()->value(), 8);
    const auto after = lefts();
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i], before[i] - 8) << game::kStoredSprites[i].text;
    }
    EXPECT_TRUE(f.looksRight());
}

// Guards the clamp inside a setter: a shrinking extent scrolls back at once, mid-handler.
TEST_F(RightShot, ARangeThatShrinksScrollsBackAtOnce) {
    flyPastTheRightEdge();
    for (int tick = 0; tick < 3; ++tick) {
        f.tick(Direction::right);
    }
    bar()->triggerAction(QAbstractSlider::SliderToMaximum);
    f.settle();
    const int offset = bar()->value();
    ASSERT_GT(offset, 0);
    const std::int32_t tankLeft = f.playfield().tan1.Left();
    f.playfield().bu4.setVisible(false); // nothing reaches past the edge any more
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(f.playfield().tan1.Left(), tankLeft + offset);
    f.settle();
    EXPECT_TRUE(f.looksRight());
}

// Guards the thumb: the view moves only on release, and a growing range keeps the dragged spot.
TEST_F(RightShot, TheThumbMovesTheViewOnlyWhenReleased) {
    flyPastTheRightEdge();
    for (int tick = 0; tick < 5; ++tick) {
        f.tick(Direction::right);
    }
    const auto before = lefts();
    bar()->setSliderDown(true);
    bar()->setSliderPosition(30);
    EXPECT_EQ(lefts(), before);
    f.tick(Direction::right); // the range grows while the thumb is held
    bar()->setSliderDown(false);
    f.settle();
    EXPECT_EQ(bar()->value(), 30);
    EXPECT_EQ(f.playfield().tan1.Left(), before[0] - 30);
}

// The bar under a given style, its pixels as the screen shows them and as a whole repaint would.
struct BarInStyle : RightShot, ::testing::WithParamInterface<const char*> {
    std::unique_ptr<QStyle> style{QStyleFactory::create(QString::fromLatin1(GetParam()))};

    void SetUp() override {
        ASSERT_TRUE(style) << GetParam();
        bar()->setStyle(style.get());
    }
    void TearDown() override { bar()->setStyle(nullptr); }

    QImage shownBar() {
        const QImage window = f.window().screen()->grabWindow(f.window().winId()).toImage();
        const QRect where(bar()->mapTo(&f.window(), QPoint(0, 0)), bar()->size());
        return window.copy(where).convertToFormat(QImage::Format_RGB32);
    }
    QImage repaintedBar() { return bar()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Guards the bar's partial repaints: however little of it a tick repaints, it shows exactly what
// a whole repaint would, while the thumb shrinks by many pixels a tick and later by less than one.
TEST_P(BarInStyle, ShowsAfterEveryTickWhatAWholeRepaintWould) {
    flyPastTheRightEdge();
    f.settle();
    for (int tick = 0; tick < 500; ++tick) {
        f.tick(Direction::right);
        ASSERT_EQ(shownBar(), repaintedBar())
            << "after tick " << tick << ", range up to " << bar()->maximum();
    }
    bar()->setValue(bar()->maximum() / 2); // the thumb in the middle: both its ends move
    f.settle();
    for (int tick = 0; tick < 20; ++tick) {
        f.tick(Direction::right);
        ASSERT_EQ(shownBar(), repaintedBar()) << "after tick " << tick << " with the view moved";
    }
}

std::string styleName(const ::testing::TestParamInfo<const char*>& style) {
    return style.param;
}

INSTANTIATE_TEST_SUITE_P(Styles, BarInStyle, ::testing::Values("fusion", "windows"), styleName);

// A bar's state: its range runs from 0 to `maximum`, the view shows `page` of it at `value`.
struct BarState {
    int maximum;
    int page;
    int value;
};

constexpr std::array<BarState, 14> kBarStates{{
    {1, 796, 0},         // the thumb fills nearly all of the groove
    {10, 796, 0},        // the first tick past the edge
    {60, 796, 0},        // a few ticks on: the thumb's end moves several pixels a tick
    {2700, 796, 0},      // seconds on
    {2701, 796, 0},      // one more pixel of range, less than one of thumb
    {100000, 796, 0},    // the shortest thumb
    {2700, 796, 2700},   // scrolled to the far end
    {10, 796, 10},       // a long thumb at the far end
    {250, 796, 250},     // a shorter one there
    {2700, 796, 1350},   // in the middle: both ends away from the groove's ends
    {2700, 796, 1351},   // one step on
    {2700, 796, 8},      // one arrow click from the start
    {2700, 796, 2692},   // one arrow click short of the end
    {100000, 796, 50000} // the shortest thumb in the middle
}};

// Guards the bars' own drawing: for every state each shows exactly what a standard scroll bar of
// the same style, size and state shows, whatever it drew before.
TEST_P(BarInStyle, LooksLikeAStandardScrollBarInEveryState) {
    flyPastTheRightEdge();
    // A shell below the bottom edge too, so that both bars are shown.
    f.playfield().bu2.setVisible(true);
    f.playfield().bu2.setTop(f.window().viewport()->height() + 50);
    f.settle();
    QScrollBar* vertical = f.window().verticalScrollBar();
    ASSERT_TRUE(vertical->isVisible());
    vertical->setStyle(style.get());
    // The other bar's new thickness resizes the view, and the scrolling sets the ranges again.
    f.settle();
    for (QScrollBar* shown : {bar(), vertical}) {
        QScrollBar standard(shown->orientation(), shown->parentWidget());
        standard.setStyle(style.get());
        standard.setGeometry(shown->geometry());
        standard.lower(); // never seen: only its pictures are compared
        standard.show();
        for (const BarState& state : kBarStates) {
            for (QScrollBar* each : {shown, &standard}) {
                each->setRange(0, state.maximum);
                each->setPageStep(state.page);
                each->setValue(state.value);
            }
            f.settle();
            // The bars' layout follows the style's thickness of the other bar.
            standard.setGeometry(shown->geometry());
            const QImage expected = standard.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage window = f.window().screen()->grabWindow(f.window().winId()).toImage();
            const QRect where(shown->mapTo(&f.window(), QPoint(0, 0)), shown->size());
            const QString which = shown == bar() ? "horizontal" : "vertical";
            EXPECT_EQ(window.copy(where).convertToFormat(QImage::Format_RGB32), expected)
                << which.toStdString() << ", range up to " << state.maximum << ", page "
                << state.page << ", value " << state.value;
            EXPECT_EQ(shown->grab().toImage().convertToFormat(QImage::Format_RGB32), expected)
                << which.toStdString() << " repainted whole, range up to " << state.maximum
                << ", page " << state.page << ", value " << state.value;
        }
    }
    vertical->setStyle(nullptr);
}

// Guards the keyboard belonging to the game: no key scrolls the view.
TEST_F(RightShot, KeysNeverScroll) {
    flyPastTheRightEdge();
    for (int key : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&f.window(), &press);
        EXPECT_EQ(bar()->value(), 0) << key;
    }
}

// Guards extreme positions: any 32-bit value is drawn or not without overflow, and the bar's
// range stops at what the toolkit can hold.
TEST(Scrolling, ExtremePositionsStaySane) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    ShownForm f;
    f.playfield().bu4.setVisible(true);
    f.playfield().bu4.setLeft(kMax - 3);
    f.playfield().bu4.setTop(kMax);
    f.settle();
    QScrollBar* horizontal = f.window().horizontalScrollBar();
    EXPECT_TRUE(horizontal->isVisible());
    const std::int64_t extent = std::int64_t{kMax} - 3 + 17;
    EXPECT_EQ(horizontal->maximum(), extent - f.window().viewport()->width());
    f.playfield().tan1.setLeft(kMin);
    f.playfield().tan1.setTop(kMin + 1);
    f.tick(Direction::right); // wraps to the far left
    EXPECT_EQ(f.playfield().bu4.Left(), kMin + 6);
    f.settle();
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_TRUE(f.looksRight());
}

} // namespace
} // namespace widgets::qt::testing
