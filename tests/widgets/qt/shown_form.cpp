/*
 * Builds a real form, drives it with keys and ticks, and checks the pixels on screen against an
 * image drawn separately from the playfield's state. The constructor, type and tick each end in
 * settle, so pending repaints are delivered before the window is read. A test that changes sprites
 * directly must call settle itself before looksRight, which compares shown with expected.
 */
#include "shown_form.h"

#include "sprites/pictures.h"
#include "widgets/qt/picture_image.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

namespace widgets::qt::testing {

ShownForm::ShownForm() : form_(std::make_unique<components::TForm1>(application())) {
    form_->Build(components::storedLayoutText(), 96);
    // The tests tick the shells themselves; the real timers must not move them in between.
    for (game::Direction shell : game::kDirections) {
        // A day is 86,400,000 ms, which fits in 32 bits and outlasts a test run. It matters
        // because settle processes events, and a timer that came due there would add a tick.
        form_->playfield.timer(shell).setInterval(24 * 60 * 60 * 1000);
    }
    window().showMaximized();
    // Pixels can be grabbed only from an exposed window. A constructor cannot use ASSERT macros,
    // which return from the function, so an exception stops the test instead.
    if (!QTest::qWaitForWindowExposed(&window())) {
        throw std::runtime_error("the window was never exposed");
    }
    settle();
}

ShownForm::~ShownForm() = default;

const QImage& ShownForm::picture(std::size_t index) const {
    // The cast is unchecked and relies on the form's pictures having been made by the Qt toolkit.
    return static_cast<const QtPicture&>(*form_->images().at(index).Picture).image();
}

void ShownForm::settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void ShownForm::type(std::string_view keys) {
    for (char key : keys) {
        // The character travels in the event's text, with Key_unknown as its code, so no modifiers
        // or real key codes are exercised here. sendEvent delivers at once, which lets the event
        // live on the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(key)));
        QCoreApplication::sendEvent(&window(), &press);
    }
    settle();
}

void ShownForm::tick(game::Direction shell) {
    form_->playfield.tick(shell);
    settle();
}

QImage ShownForm::shown() {
    const QImage shot = window().screen()->grabWindow(window().winId()).toImage();
    // The grab covers the whole window, scroll bars included, so the viewport's place within it is
    // needed to cut out the client area.
    const QRect client(window().viewport()->mapTo(&window(), QPoint(0, 0)),
                       window().viewport()->size());
    return shot.copy(client).convertToFormat(QImage::Format_RGB32);
}

// An independent rendering of the rule: background, then each visible sprite in stacking order,
// its picture from the sprites library cut at the box and at the client area.
QImage ShownForm::expected() {
    const QSize area = window().viewport()->size();
    QImage image(area, QImage::Format_RGB32);
    image.fill(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
    for (const auto& stored : game::kStoredSprites) {
        const game::Sprite& sprite = form_->playfield.sprite(stored.name);
        if (!sprite.Visible()) {
            continue;
        }
        const sprites::Picture picture =
            sprites::makePicture(sprites::findPicture(stored.text)->name);
        // The smaller of box and picture bounds the loops: a smaller box cuts the picture, and a
        // larger one leaves what lies beneath, since nothing is stretched.
        for (int j = 0; j < std::min(sprite.Height(), picture.height); ++j) {
            for (int i = 0; i < std::min(sprite.Width(), picture.width); ++i) {
                // Widened before adding: a Left of 2147483644 plus 4 would already overflow 32
                // bits.
                const std::int64_t x = std::int64_t{sprite.Left()} + i;
                const std::int64_t y = std::int64_t{sprite.Top()} + j;
                if (x >= 0 && y >= 0 && x < area.width() && y < area.height()) {
                    const sprites::Rgb& pixel = picture.at(i, j);
                    image.setPixel(static_cast<int>(x), static_cast<int>(y),
                                   qRgb(pixel.r, pixel.g, pixel.b));
                }
            }
        }
    }
    return image;
}

} // namespace widgets::qt::testing

namespace widgets::qt::testing {

::testing::AssertionResult ShownForm::looksRight() {
    const QImage actual = shown();
    const QImage wanted = expected();
    if (actual.size() != wanted.size()) {
        return ::testing::AssertionFailure()
               << "the client area is " << actual.width() << "x" << actual.height() << ", expected "
               << wanted.width() << "x" << wanted.height();
    }
    int wrong = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // The count rises only for differing pixels, and the old count is tested, so only the
            // first difference sets the point.
            if (actual.pixel(x, y) != wanted.pixel(x, y) && wrong++ == 0) {
                first = {x, y};
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    // std::hex comes after the coordinates so that they stay decimal; the mask drops the alpha
    // byte.
    return ::testing::AssertionFailure()
           << wrong << " pixels differ; the first at (" << first.x() << ", " << first.y()
           << ") shows #" << std::hex << (actual.pixel(first) & 0xffffff) << ", expected #"
           << (wanted.pixel(first) & 0xffffff);
}

} // namespace widgets::qt::testing
