#include "quiet_scroll_bar.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <array>

namespace window {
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

// Thumbs of many lengths, short and long, odd and even, against which a picture is checked.
constexpr std::array<int, 6> kCheckedPages{1000, 30001, 77777, 123456, 250001, 600000};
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
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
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
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    using Anchor = ThumbPicture::Anchor;
    const Anchor anchor =
        key.atMinimum ? Anchor::start : (key.atMaximum ? Anchor::end : Anchor::none);
    const int anchored = anchor == Anchor::end ? kLongRange : 0;
    // The shortest thumb, at the anchored end or a quarter along, and for the trough under it
    // another one three quarters along.
    ThumbPicture::Thumb thumb;
    ThumbPicture::Thumb troughThumb;
    const QImage reference =
        drawnByStyle({kLongRange, 1, anchor == Anchor::none ? kLongRange / 4 : anchored}, &thumb);
    QImage trough;
    if (anchor == Anchor::none) {
        trough = drawnByStyle({kLongRange, 1, 3 * kLongRange / 4}, &troughThumb);
    }
    std::optional<ThumbPicture> picture =
        ThumbPicture::make(orientation(), groove, anchor, reference, thumb, trough, troughThumb);
    if (!picture || (anchor == Anchor::none && !picture->covers(thumb))) {
        return std::nullopt;
    }
    // The picture must show exactly what the style draws, for thumbs of every kind.
    auto matches = [&](const Placement& placement) {
        ThumbPicture::Thumb checked;
        const QImage drawn = drawnByStyle(placement, &checked);
        return !picture->covers(checked) || picture->compose(checked) == drawn;
    };
    for (const int page : kCheckedPages) {
        if (anchor != Anchor::none) {
            if (!matches({kLongRange, page, anchored})) {
                return std::nullopt;
            }
            continue;
        }
        for (const int position : kCheckedPositions) {
            if (!matches({kLongRange, page, position})) {
                return std::nullopt;
            }
        }
    }
    return picture;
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

void QuietScrollBar::paintEvent(QPaintEvent* event) {
    // A repaint of the whole bar reads everything afresh: it follows changes that send the bar
    // no event of their own.
    if (event->rect() == rect()) {
        option_.reset();
    }
    const Look now = look(currentOption());
    const ThumbPicture::Thumb thumb = thumbOf(now.slider);
    if (picture_ != nullptr && !now.slider.isEmpty() && !beingWorked() && picture_->covers(thumb)) {
        QPainter painter(this);
        picture_->draw(painter, event->region(), thumb);
    } else {
        // What a see-through bar shows through where its style leaves something out.
        QPainter(this).fillRect(event->rect(), palette().brush(QPalette::Window));
        QScrollBar::paintEvent(event);
    }
    // What is on screen now is the current look, however little was repainted: every change
    // since the last paint asked for the part in which it differs.
    painted_ = now;
}

} // namespace window
