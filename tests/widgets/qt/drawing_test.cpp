#include "shown_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

namespace widgets::qt::testing {
namespace {

using game::Direction;
using game::SpriteName;

// Guards the first picture the player sees: the background and the tank facing up at 8, 56.
TEST(Drawing, StartStateShowsOnlyTheTankFacingUp) {
    ShownForm f;
    const QImage shown = f.shown();
    EXPECT_TRUE(f.looksRight());
    const QColor background = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    const QImage tank = f.picture(0);
    EXPECT_EQ(shown.copy(8, 56, 41, 41), tank.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shown.pixelColor(7, 56), background);
    EXPECT_EQ(shown.pixelColor(49, 96), background);
}

// Guards the cut at the client area's left edge, and that nothing left of it brings up a bar.
TEST(Drawing, ATankPartlyLeftOfTheAreaShowsOnlyItsRightColumns) {
    for (const std::int32_t left : {-30, -41}) {
        ShownForm f;
        f.playfield().tan1.setLeft(left);
        f.settle();
        const QImage shown = f.shown();
        EXPECT_TRUE(f.looksRight()) << left;
        const QImage tank = f.picture(0).convertToFormat(QImage::Format_RGB32);
        if (left == -30) {
            EXPECT_EQ(shown.copy(0, 56, 11, 41), tank.copy(30, 0, 11, 41));
        }
        EXPECT_FALSE(f.window().horizontalScrollBar()->isVisible()) << left;
    }
}

// Guards the stacking order where two tank pictures stand at the same place.
TEST(Drawing, OverlappingTankPicturesShowTheLaterOne) {
    struct Case {
        const char* keys;
        SpriteName seen;
    };
    const Case cases[] = {
        {"ds", SpriteName::tan4}, {"da", SpriteName::tan4}, {"as", SpriteName::tan2}};
    for (const auto& c : cases) {
        ShownForm f;
        f.type(c.keys);
        const game::Sprite& seen = f.playfield().sprite(c.seen);
        ASSERT_TRUE(seen.Visible()) << c.keys;
        const QImage shown = f.shown();
        EXPECT_TRUE(f.looksRight()) << c.keys;
        const QImage picture = f.picture(game::indexOf(c.seen));
        EXPECT_EQ(shown.copy(seen.Left(), seen.Top(), 41, 41),
                  picture.convertToFormat(QImage::Format_RGB32))
            << c.keys;
    }
}

// Guards opaque shells over the tank and what comes back when the upper sprite is hidden.
TEST(Drawing, AShellCoversTheTankAndHidingItBringsTheTankBack) {
    ShownForm f;
    f.type(" ");
    f.tick(Direction::up); // bu1 now overlaps the tank's top rows
    ASSERT_TRUE(f.playfield().bu1.Visible());
    EXPECT_TRUE(f.looksRight());
    f.playfield().bu1.setVisible(false);
    f.settle();
    EXPECT_TRUE(f.looksRight());
    f.playfield().tan1.setVisible(false);
    f.settle();
    EXPECT_TRUE(f.looksRight());
}

// Guards the box's cut: a shell picture's last row or column never shows.
TEST(Drawing, TheShellPicturesLastLineStaysHidden) {
    ShownForm f;
    const QColor background = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    for (SpriteName shell : {SpriteName::bu1, SpriteName::bu2, SpriteName::bu3, SpriteName::bu4}) {
        game::Sprite& sprite = f.playfield().sprite(shell);
        sprite.setLeft(300);
        sprite.setTop(300);
        sprite.setVisible(true);
        f.settle();
        const QImage shown = f.shown();
        EXPECT_TRUE(f.looksRight());
        const bool upright = sprite.Height() == 17;
        for (int k = 0; k < 9; ++k) {
            const QPoint beyond = upright ? QPoint(300 + k, 317) : QPoint(317, 300 + k);
            EXPECT_EQ(shown.pixelColor(beyond), background) << sprite.name().data();
        }
        sprite.setVisible(false);
    }
}

// Guards the cost of a tick: only the shell's old and new boxes are repainted.
TEST(Drawing, OneTickRepaintsTheOldAndNewBoxesOnly) {
    ShownForm f;
    f.type("d ");
    f.tick(Direction::right);
    const game::Box before = f.playfield().bu4.bounds();
    f.form().resetPaintedPixels();
    f.tick(Direction::right);
    const game::Box after = f.playfield().bu4.bounds();
    const QRegion expected = QRegion(before.Left, before.Top, before.Width, before.Height)
                                 .united(QRect(after.Left, after.Top, after.Width, after.Height));
    EXPECT_EQ(f.window().lastPaintedRegion(), expected);
    EXPECT_LE(f.form().paintedPixels(), 27 * 9);
    EXPECT_TRUE(f.looksRight());
}

// Guards the background colour following the desktop's palette.
TEST(Drawing, APaletteChangeRepaintsWithTheNewColour) {
    ShownForm f;
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Window, QColor(12, 34, 56));
    QApplication::setPalette(changed);
    f.settle();
    const QImage shown = f.shown();
    QApplication::setPalette(original);
    EXPECT_EQ(shown.pixelColor(400, 400), QColor(12, 34, 56));
    EXPECT_EQ(shown.pixelColor(10, 60), f.expected().pixelColor(10, 60)); // the tank is drawn
}

// Guards that a hidden sprite's moves leave the screen alone, and showing it draws it there.
TEST(Drawing, HiddenSpritesMoveUnseen) {
    ShownForm f;
    f.form().resetPaintedPixels();
    f.playfield().tan3.setLeft(200);
    f.playfield().tan3.setLeft(200);
    f.settle();
    EXPECT_EQ(f.form().paintedPixels(), 0);
    f.playfield().tan3.setVisible(true);
    f.settle();
    EXPECT_TRUE(f.looksRight());
}

} // namespace
} // namespace widgets::qt::testing
