#include "quiet_scroll_bar.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <array>

namespace widgets::qt {
namespace {

// How far past a thumb's end its drawing reaches: the outline and its shade beside it.
constexpr int kThumbEdge = 2;
// A range long enough that a page of 1 gives the shortest thumb the style draws.
constexpr int kLongRange = 1000000;
// Pictures kept for the looks seen last (the ends reached or not, the window active or not).
constexpr std::size_t kPicturesKept = 4;

// Styles seen to draw a thumb alike all along its length, with nothing (a grip) at its middle.
// Under any other style a change repaints the whole bar, drawn by the style.
bool drawsThumbAlikeAlongItsLength(const QStyle& style) {
    const QString name = style.name();
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

// The columns (or rows) from one end position to the other, widened by the thumb's edge,
// across the whole thickness of the bar.
QRect endStrip(Qt::Orientation orientation, const QRect& bar, int a, int b) {
    const int low = std::min(a, b) - kThumbEdge;
    const int high = std::max(a, b) + kThumbEdge;
    if (orientation == Qt::Horizontal) {
        return QRect(QPoint(low, bar.top()), QPoint(high, bar.bottom()));
    }
    return QRect(QPoint(bar.left(), low), QPoint(bar.right(), high));
}

// Pictures are drawn by the style on a bar this long and drawn out to the bar's length, and the
// way they are put together is checked on a bar a little longer. The toolkit hands every long
// line and outline to its worker threads in pieces, and waking them costs more than the drawing:
// a short bar takes a few such hand-overs, a whole one dozens.
constexpr int kDrawnBarLength = 87;
constexpr int kCheckedBarLength = 95;
// Thumbs of many lengths, odd and even, from just longer than the shortest to three times as
// long, placed here and there along the bar.
constexpr std::array<int, 6> kCheckedPages{10001, 20001, 40000, 77777, 150001, 240000};
constexpr std::array<int, 3> kCheckedPositions{kLongRange / 3, kLongRange / 2 + 7,
                                               2 * kLongRange / 3 + 1};

} // namespace

QuietScrollBar::QuietScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    // The bar paints every pixel of itself, so that Qt paints neither its container nor the
    // window under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool QuietScrollBar::event(QEvent* event) {
    if (event->type() != QEvent::Paint) {
        option_.reset();
    }
    const bool handled = QScrollBar::event(event);
    // Styles (Fusion among them) declare a scroll bar see-through when they polish it.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    return handled;
}

void QuietScrollBar::initStyleOption(QStyleOptionSlider* option) const {
    QScrollBar::initStyleOption(option);
    if (placed_) {
        if (orientation() == Qt::Horizontal) {
            option->rect.setWidth(placed_->length);
        } else {
            option->rect.setHeight(placed_->length);
        }
        option->minimum = 0;
        option->maximum = placed_->maximum;
        option->pageStep = placed_->pageStep;
        option->sliderPosition = placed_->position;
        option->sliderValue = placed_->position;
    }
}

QuietScrollBar::Look QuietScrollBar::look(const QStyleOptionSlider& option) const {
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        option.sliderValue == option.minimum, option.sliderValue == option.maximum};
}

const QStyleOptionSlider& QuietScrollBar::currentOption() {
    if (!option_) {
        option_.emplace();
        initStyleOption(&*option_);
        key_ = pictureKey(*option_);
        picture_ = nullptr;
        if (!beingWorked()) {
            picture_ = pictureFor(*key_);
        }
    }
    QStyleOptionSlider& option = *option_;
    option.minimum = minimum();
    option.maximum = maximum();
    option.pageStep = pageStep();
    option.singleStep = singleStep();
    option.sliderPosition = sliderPosition();
    option.sliderValue = value();
    // The ends reached or not change the arrows' look: a picture of other arrows will not do.
    const bool atMinimum = option.sliderValue == option.minimum;
    const bool atMaximum = option.sliderValue == option.maximum;
    if (atMinimum != key_->atMinimum || atMaximum != key_->atMaximum) {
        option_.reset();
        return currentOption();
    }
    return option;
}

QuietScrollBar::PictureKey QuietScrollBar::pictureKey(const QStyleOptionSlider& option) const {
    return {style(),
            option.rect.size(),
            static_cast<int>(option.state),
            option.direction,
            option.palette.cacheKey(),
            option.upsideDown,
            option.sliderValue == option.minimum,
            option.sliderValue == option.maximum};
}

QRegion QuietScrollBar::difference(const Look& from, const Look& to) const {
    if (from == to) {
        return {};
    }
    // The arrows and the trough look the same as long as the ends do; the thumb is drawn along
    // its length alike, so only where its ends moved differs.
    if (!drawsThumbAlikeAlongItsLength(*style()) || from.atMinimum != to.atMinimum ||
        from.atMaximum != to.atMaximum || from.slider.isEmpty() || to.slider.isEmpty()) {
        return rect();
    }
    const bool horizontal = orientation() == Qt::Horizontal;
    const int fromStart = horizontal ? from.slider.left() : from.slider.top();
    const int fromEnd = horizontal ? from.slider.right() : from.slider.bottom();
    const int toStart = horizontal ? to.slider.left() : to.slider.top();
    const int toEnd = horizontal ? to.slider.right() : to.slider.bottom();
    QRegion changed;
    if (fromStart != toStart) {
        changed += endStrip(orientation(), rect(), fromStart, toStart);
    }
    if (fromEnd != toEnd) {
        changed += endStrip(orientation(), rect(), fromEnd, toEnd);
    }
    return changed & rect();
}

void QuietScrollBar::sliderChange(SliderChange change) {
    // A range change only ever alters the thumb; other changes repaint the bar as usual.
    if (change != SliderRangeChange || !painted_) {
        option_.reset();
        QScrollBar::sliderChange(change);
        return;
    }
    const QRegion changed = difference(*painted_, look(currentOption()));
    if (!changed.isEmpty()) {
        update(changed);
    }
}

bool QuietScrollBar::beingWorked() const {
    return isSliderDown() || underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton;
}

ThumbPicture::Thumb QuietScrollBar::thumbOf(const QRect& slider) const {
    if (orientation() == Qt::Horizontal) {
        return {slider.left(), slider.right()};
    }
    return {slider.top(), slider.bottom()};
}

QImage QuietScrollBar::drawnByStyle(const Placement& placement, ThumbPicture::Thumb* thumb) const {
    placed_ = placement;
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    if (thumb != nullptr) {
        *thumb = thumbOf(look(option).slider);
    }
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    const QPalette& colours = palette();
    image.fill(colours.color(QPalette::Window));
    QPainter painter(&image);
    // As a widget's own painter starts.
    painter.setPen(QPen(colours.brush(foregroundRole()), 1));
    painter.setBackground(colours.brush(backgroundRole()));
    painter.setFont(font());
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    painter.end();
    placed_.reset();
    return image;
}

std::optional<ThumbPicture> QuietScrollBar::makePicture(const PictureKey& key) const {
    if (key.atMinimum == key.atMaximum || !drawsThumbAlikeAlongItsLength(*style()) ||
        !qFuzzyCompare(devicePixelRatioF(), 1.0)) {
        return std::nullopt;
    }
    const int length = orientation() == Qt::Horizontal ? width() : height();
    const int checkedLength = std::min(length, kCheckedBarLength);
    std::optional<ThumbPicture> checked = pictureOfLength(key, checkedLength);
    if (!checked || !showsWhatTheStyleDraws(*checked, key, checkedLength)) {
        return std::nullopt;
    }
    return checkedLength == length ? checked : pictureOfLength(key, length);
}

std::optional<ThumbPicture> QuietScrollBar::pictureOfLength(const PictureKey& key,
                                                            int length) const {
    // Drawn as long as the bar if need be; shorter and drawn out when the trough allows it.
    const int drawnLength = length - std::max(0, length - kDrawnBarLength) / ThumbPicture::kRepeat *
                                         ThumbPicture::kRepeat;
    std::optional<ThumbPicture> picture = pictureDrawnAtLength(key, drawnLength, length);
    if (!picture && drawnLength < length) {
        picture = pictureDrawnAtLength(key, length, length);
    }
    return picture;
}

std::optional<ThumbPicture>
QuietScrollBar::pictureDrawnAtLength(const PictureKey& key, int drawnLength, int length) const {
    using Anchor = ThumbPicture::Anchor;
    using Thumb = ThumbPicture::Thumb;
    const Anchor anchor = anchorOf(key);
    const int anchored = anchor == Anchor::end ? kLongRange : 0;
    // The shortest thumb, at the anchored end or a quarter along, and for the trough under it
    // another one three quarters along.
    Thumb thumb;
    Thumb troughThumb;
    QImage reference = drawnByStyle(
        {drawnLength, kLongRange, 1, anchor == Anchor::none ? kLongRange / 4 : anchored}, &thumb);
    QImage trough;
    if (anchor == Anchor::none) {
        trough = drawnByStyle({drawnLength, kLongRange, 1, 3 * kLongRange / 4}, &troughThumb);
    }
    if (drawnLength < length) {
        // The trough is drawn out where nothing but the trough lies in both pictures.
        const QRect groove = grooveOfLength(drawnLength);
        const bool horizontal = orientation() == Qt::Horizontal;
        const int grooveStart = (horizontal ? groove.left() : groove.top()) + kThumbEdge + 1;
        const int grooveEnd = (horizontal ? groove.right() : groove.bottom()) - kThumbEdge - 1;
        const int clearFrom = anchor == Anchor::end ? grooveStart : thumb.end + kThumbEdge + 1;
        const int clearTo = anchor == Anchor::start ? grooveEnd
                            : anchor == Anchor::end ? thumb.start - kThumbEdge - 1
                                                    : troughThumb.start - kThumbEdge - 1;
        const int at = (clearFrom + clearTo + 1 - ThumbPicture::kRepeat) / 2;
        if (at < clearFrom || at + ThumbPicture::kRepeat - 1 > clearTo) {
            return std::nullopt;
        }
        const int added = length - drawnLength;
        auto movedOn = [&](Thumb moved) {
            return moved.start > at ? Thumb{moved.start + added, moved.end + added} : moved;
        };
        reference = ThumbPicture::drawnOut(orientation(), reference, at, length);
        thumb = movedOn(thumb);
        if (anchor == Anchor::none) {
            trough = ThumbPicture::drawnOut(orientation(), trough, at, length);
            troughThumb = movedOn(troughThumb);
        }
    }
    std::optional<ThumbPicture> picture = ThumbPicture::make(
        orientation(), grooveOfLength(length), anchor, reference, thumb, trough, troughThumb);
    if (!picture || (anchor == Anchor::none && !picture->covers(thumb))) {
        return std::nullopt;
    }
    return picture;
}

bool QuietScrollBar::showsWhatTheStyleDraws(const ThumbPicture& picture, const PictureKey& key,
                                            int length) const {
    const ThumbPicture::Anchor anchor = anchorOf(key);
    auto matches = [&](int page, int position) {
        ThumbPicture::Thumb thumb;
        const QImage drawn = drawnByStyle({length, kLongRange, page, position}, &thumb);
        return !picture.covers(thumb) || picture.compose(thumb) == drawn;
    };
    for (const int page : kCheckedPages) {
        if (anchor != ThumbPicture::Anchor::none) {
            if (!matches(page, anchor == ThumbPicture::Anchor::end ? kLongRange : 0)) {
                return false;
            }
            continue;
        }
        for (const int position : kCheckedPositions) {
            if (!matches(page, position)) {
                return false;
            }
        }
    }
    return true;
}

ThumbPicture::Anchor QuietScrollBar::anchorOf(const PictureKey& key) {
    using Anchor = ThumbPicture::Anchor;
    return key.atMinimum ? Anchor::start : (key.atMaximum ? Anchor::end : Anchor::none);
}

QRect QuietScrollBar::grooveOfLength(int length) const {
    placed_ = Placement{length, kLongRange, 1, 0};
    QStyleOptionSlider option;
    initStyleOption(&option);
    placed_.reset();
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
}

const ThumbPicture* QuietScrollBar::pictureFor(const PictureKey& key) {
    auto found = std::find_if(pictures_.begin(), pictures_.end(),
                              [&key](const CachedPicture& cached) { return cached.key == key; });
    if (found == pictures_.end()) {
        if (pictures_.size() == kPicturesKept) {
            pictures_.erase(pictures_.begin());
        }
        pictures_.push_back({key, makePicture(key)});
        found = pictures_.end() - 1;
    }
    return found->picture ? &*found->picture : nullptr;
}

QImage QuietScrollBar::shorterBarDrawnOut(ThumbPicture::Thumb thumb) const {
    const bool horizontal = orientation() == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int period = ThumbPicture::kRepeat;
    // As short a thumb as the style draws, with a middle to draw out: its outline is drawn
    // on this thread.
    const int shortestThumb =
        std::max(style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, &*option_, this),
                 2 * kThumbEdge + 2 + period);
    const int times = (thumb.end - thumb.start + 1 - shortestThumb) / period;
    if (times <= 0) {
        return {};
    }
    const int shorter = length - times * period;
    const QRect groove = grooveOfLength(shorter);
    const int grooveStart = horizontal ? groove.left() : groove.top();
    const int grooveLength = horizontal ? groove.width() : groove.height();
    // A page as long as the thumb and a range as long as the rest of the groove place the
    // thumb exactly, a value a pixel.
    const int thumbLength = thumb.end - thumb.start + 1 - times * period;
    const Placement placement{shorter, grooveLength - thumbLength, thumbLength,
                              thumb.start - grooveStart};
    const bool sameEnds = (placement.position == 0) == key_->atMinimum &&
                          (placement.position == placement.maximum) == key_->atMaximum;
    if (!sameEnds || placement.position < 0 || placement.maximum < 0) {
        return {};
    }
    ThumbPicture::Thumb drawnThumb;
    const QImage drawn = drawnByStyle(placement, &drawnThumb);
    if (drawnThumb != ThumbPicture::Thumb{thumb.start, thumb.end - times * period}) {
        return {};
    }
    return ThumbPicture::drawnOut(orientation(), drawn, thumb.start + kThumbEdge + 1, length);
}

void QuietScrollBar::paintEvent(QPaintEvent* event) {
    // A repaint of the whole bar reads everything afresh: it follows changes that send the bar
    // no event of their own.
    if (event->rect() == rect()) {
        option_.reset();
    }
    const Look now = look(currentOption());
    const ThumbPicture::Thumb thumb = thumbOf(now.slider);
    const bool pictured = picture_ != nullptr && !now.slider.isEmpty() && !beingWorked();
    QImage drawnOut;
    if (pictured && picture_->covers(thumb)) {
        QPainter painter(this);
        picture_->draw(painter, event->region(), thumb);
    } else if (pictured && !(drawnOut = shorterBarDrawnOut(thumb)).isNull()) {
        QPainter(this).drawImage(0, 0, drawnOut);
    } else {
        // What a see-through bar shows through where its style leaves something out.
        QPainter(this).fillRect(event->rect(), palette().brush(QPalette::Window));
        QScrollBar::paintEvent(event);
    }
    // What is on screen now is the current look, however little was repainted: every change
    // since the last paint asked for the part in which it differs.
    painted_ = now;
}

} // namespace widgets::qt
