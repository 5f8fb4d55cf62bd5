#include "tform.h"

#include "density.h"
#include "key_characters.h"
#include "tapplication.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace window {

namespace {

// The part of a box that lies inside an area at the origin, computed in 64 bits because any
// 32-bit position is valid.
QRect visiblePart(const game::Box& box, const QSize& area) {
    const std::int64_t left = std::max<std::int64_t>(box.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(box.Top, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{box.Left} + box.Width, area.width());
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{box.Top} + box.Height, area.height());
    if (right <= left || bottom <= top) {
        return {};
    }
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

std::int32_t screenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 96;
    }
    return static_cast<std::int32_t>(
        std::clamp(std::lround(screen->logicalDotsPerInchY()), 1L, 10000L));
}

// Whether two non-empty rectangles cover exactly their bounding rectangle together: side by side
// or overlapping in the same rows, or in the same columns.
bool formsOneRectangle(const QRect& a, const QRect& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const bool sameRows = a.top() == b.top() && a.bottom() == b.bottom() &&
                          a.left() <= b.right() + 1 && b.left() <= a.right() + 1;
    const bool sameColumns = a.left() == b.left() && a.right() == b.right() &&
                             a.top() <= b.bottom() + 1 && b.top() <= a.bottom() + 1;
    return sameRows || sameColumns;
}

} // namespace

TForm::TForm(TApplication& application)
    : application_(&application), scroll_(*this, images_),
      frame_(*this, framePlacementOf(QGuiApplication::platformName())) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The form fills its background itself, only where something changed.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // A bar that comes or goes resizes the viewport: repaint only what that uncovers.
    viewport()->setAttribute(Qt::WA_StaticContents);
    // Qt replaces an empty title by the application's name; a single space shows nothing.
    setWindowTitle(QStringLiteral(" "));
    images_.reserve(8);
}

TForm::~TForm() = default;

void TForm::Build() {
    Build(storedLayoutText(), screenPixelsPerInch());
}

void TForm::Build(std::string_view layout, std::int32_t screenPixelsPerInch) {
    readLayout(layout);
    layoutRead();
    scaleForDensity(screenPixelsPerInch);
    if (OnCreate) {
        application_->HandleEvent([this] { OnCreate(this); });
    }
}

void TForm::readLayout(std::string_view text) {
    const std::vector<LayoutObject> objects = parseLayout(text);
    if (objects.empty() || objects.front().kind != "window") {
        throw LayoutError(objects.empty() ? 1 : objects.front().line,
                          "the layout must begin with the window's settings");
    }
    for (const LayoutSetting& setting : objects.front().settings) {
        readWindowSetting(setting);
    }
    for (auto child = objects.begin() + 1; child != objects.end(); ++child) {
        readChild(*child);
    }
}

void TForm::readWindowSetting(const LayoutSetting& setting) {
    const std::string& name = setting.name;
    auto bounded = [&setting](std::int32_t low, std::int32_t high) {
        const std::int32_t value = setting.integer();
        if (value < low || value > high) {
            throw LayoutError(setting.line, setting.name + " must lie between " +
                                                std::to_string(low) + " and " +
                                                std::to_string(high));
        }
        return value;
    };
    if (name == "Left") {
        frame_.setStoredLeft(setting.integer());
    } else if (name == "Top") {
        frame_.setStoredTop(setting.integer());
    } else if (name == "Width") {
        frame_.setStoredWidth(bounded(1, 100000));
    } else if (name == "Height") {
        frame_.setStoredHeight(bounded(1, 100000));
    } else if (name == "Color") {
        // The desktop's window colour stands in for the active window border's colour.
        if (setting.value != "clActiveBorder") {
            throw LayoutError(setting.line,
                              "Color \"" + setting.value + "\" is not a colour this window knows");
        }
    } else if (name == "Font.Height") {
        fontHeight_ = bounded(-1000, 1000);
    } else if (name == "Font.Charset" || name == "Font.Color" || name == "Font.Name" ||
               name == "Font.Style") {
        // The font draws nothing: only its height matters, for scaling.
    } else if (name == "OldCreateOrder") {
        if (setting.boolean()) {
            throw LayoutError(setting.line,
                              "OnCreate runs after the whole layout: OldCreateOrder must be false");
        }
    } else if (name == "WindowState") {
        if (setting.value == "wsNormal") {
            windowState_ = WindowState::normal;
        } else if (setting.value == "wsMinimized") {
            windowState_ = WindowState::minimized;
        } else if (setting.value == "wsMaximized") {
            windowState_ = WindowState::maximized;
        } else {
            throw LayoutError(setting.line,
                              "WindowState \"" + setting.value + "\" is not a window state");
        }
    } else if (name == "OnCreate") {
        OnCreate = notifyHandler(setting.value);
        if (!OnCreate) {
            throw LayoutError(setting.line, "the form has no handler \"" + setting.value + "\"");
        }
    } else if (name == "OnKeyPress") {
        OnKeyPress = keyHandler(setting.value);
        if (!OnKeyPress) {
            throw LayoutError(setting.line,
                              "the form has no key handler \"" + setting.value + "\"");
        }
    } else if (name == "PixelsPerInch") {
        pixelsPerInch_ = bounded(1, 10000);
    } else if (name == "TextHeight") {
        textHeight_ = bounded(1, 10000);
    } else {
        throw LayoutError(setting.line, "the window has no setting \"" + name + "\"");
    }
}

void TForm::addImage(game::Sprite& sprite, QImage picture) {
    images_.push_back({&sprite, std::move(picture)});
    if (sprite.Visible()) {
        damage(sprite.bounds());
    }
    scroll_.updateExtents();
}

void TForm::scaleForDensity(std::int32_t screenPixelsPerInch) {
    if (textHeight_ == 0) {
        return; // nothing to measure against
    }
    const std::int32_t font = scaledFontHeight(fontHeight_, pixelsPerInch_, screenPixelsPerInch);
    const std::int32_t measured = textHeightOfZero(font);
    if (measured == textHeight_) {
        return;
    }
    for (TImage& image : images_) {
        image.sprite->setBounds(scaleBox(image.sprite->bounds(), measured, textHeight_));
    }
}

void TForm::showAsStored(bool minimized) {
    frame_.placeBeforeShow(!minimized && windowState_ == WindowState::maximized);
    if (minimized || windowState_ == WindowState::minimized) {
        showMinimized();
    } else if (windowState_ == WindowState::maximized) {
        showMaximized();
    } else {
        show();
    }
    activateWindow();
    setFocus();
}

void TForm::imageChanged(const game::Sprite& sprite, const game::Box& before, bool wasVisible) {
    const QSize area = viewport()->size();
    const QRect old = wasVisible ? visiblePart(before, area) : QRect();
    const QRect now = sprite.Visible() ? visiblePart(sprite.bounds(), area) : QRect();
    // Each request costs Qt more than the pixels: a shell's step, whose two boxes together
    // make one rectangle, is asked for at once.
    if (formsOneRectangle(old, now)) {
        viewport()->update(old.united(now));
    } else {
        for (const QRect& part : {old, now}) {
            if (!part.isEmpty()) {
                viewport()->update(part);
            }
        }
    }
    scroll_.updateExtents();
}

void TForm::damage(const game::Box& box) {
    const QRect part = visiblePart(box, viewport()->size());
    if (!part.isEmpty()) {
        viewport()->update(part);
    }
}

void TForm::scrollContentsBy(int dx, int dy) {
    scroll_.shift(dx, dy);
}

void TForm::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRegion& region = event->region();
    lastPainted_ = region;
    const QColor background = backgroundColour();
    for (const QRect& rect : region) {
        paintedPixels_ += std::int64_t{rect.width()} * rect.height();
        painter.fillRect(rect, background);
    }
    painter.setClipRegion(region);
    const QSize area = viewport()->size();
    for (const TImage& image : images_) {
        if (!image.sprite->Visible()) {
            continue;
        }
        const game::Box& box = image.sprite->bounds();
        const QRect shown = visiblePart(box, area);
        if (shown.isEmpty() || !region.intersects(shown)) {
            continue;
        }
        // The picture is cut at the box's edges and at the client area; whatever part of a
        // box the picture does not reach (a box scaled larger) keeps the background.
        const std::int64_t sourceX = std::int64_t{shown.left()} - box.Left;
        const std::int64_t sourceY = std::int64_t{shown.top()} - box.Top;
        if (sourceX >= image.Picture.width() || sourceY >= image.Picture.height()) {
            continue;
        }
        const int x = static_cast<int>(sourceX);
        const int y = static_cast<int>(sourceY);
        const QRect source(x, y, std::min(shown.width(), image.Picture.width() - x),
                           std::min(shown.height(), image.Picture.height() - y));
        painter.drawImage(shown.topLeft(), image.Picture, source);
    }
}

QColor TForm::backgroundColour() {
    if (!background_) {
        background_ = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    }
    return *background_;
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // Every key stays with the game: none scrolls the view or moves the focus.
    for (const char Key : charactersFor(event->key(), event->modifiers(), event->text())) {
        KeyPress(Key);
    }
    event->accept();
}

void TForm::KeyPress(char Key) {
    if (OnKeyPress) {
        application_->HandleEvent([this, &Key] { OnKeyPress(this, Key); });
    }
}

void TForm::wheelEvent(QWheelEvent* event) {
    // Only the bars scroll the view; the wheel over the bars themselves still works them.
    event->ignore();
}

bool TForm::focusNextPrevChild(bool /*next*/) {
    return false;
}

bool TForm::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        scroll_.updateExtents();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool TForm::event(QEvent* event) {
    const bool handled = QAbstractScrollArea::event(event);
    frame_.windowEvent(event->type());
    return handled;
}

void TForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        background_.reset();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the application, also from inside an open error box.
    if (application_->MainForm() == this) {
        QCoreApplication::quit();
    }
    QAbstractScrollArea::closeEvent(event);
}

} // namespace window
