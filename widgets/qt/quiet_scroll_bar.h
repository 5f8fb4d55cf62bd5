#pragma once

#include "thumb_picture.h"

#include <QScrollBar>
#include <QStyleOptionSlider>

#include <deque>
#include <optional>

namespace widgets::qt {

// A scroll bar that costs little more than the pixels that change on it. While a shell flies
// past the edge the range grows every tick: at first the thumb's end moves a few pixels a tick,
// later less than a pixel most of the time. The bar repaints only where its thumb's ends moved,
// and draws those pixels from a picture of itself that its style drew once, checked against the
// style, instead of asking the style to draw the whole bar again.
class QuietScrollBar : public QScrollBar {
public:
    explicit QuietScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void initStyleOption(QStyleOptionSlider* option) const override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    // Everything but the thumb's place that the style's drawing depends on.
    struct PictureKey {
        const QStyle* style = nullptr;
        QSize size;
        int state = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        bool upsideDown = false;
        bool atMinimum = false;
        bool atMaximum = false;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    // A thumb placed for a picture being drawn, on a bar of some length.
    struct Placement {
        int length;
        int maximum;
        int pageStep;
        int position;
    };
    struct CachedPicture {
        PictureKey key;
        std::optional<ThumbPicture> picture; // none: the style draws this look itself
    };

    Look look(const QStyleOptionSlider& option) const;
    // The style option as the bar would make it now. Reading it afresh costs more than drawing
    // a tick's change: all but the slider's numbers is kept until an event may have changed it.
    const QStyleOptionSlider& currentOption();
    PictureKey pictureKey(const QStyleOptionSlider& option) const;
    // The part of the bar in which `from` and `to` draw different pixels.
    QRegion difference(const Look& from, const Look& to) const;
    // Whether the player is working the bar, which the style draws in other ways.
    bool beingWorked() const;
    const ThumbPicture* pictureFor(const PictureKey& key);
    // A picture for this bar, put together as for a shorter one and checked there first.
    std::optional<ThumbPicture> makePicture(const PictureKey& key) const;
    std::optional<ThumbPicture> pictureOfLength(const PictureKey& key, int length) const;
    // A picture for a bar `length` long from the style's drawings of one `drawnLength` long.
    std::optional<ThumbPicture> pictureDrawnAtLength(const PictureKey& key, int drawnLength,
                                                     int length) const;
    // Whether the picture of a bar `length` long shows exactly what the style draws, for
    // thumbs of many kinds.
    bool showsWhatTheStyleDraws(const ThumbPicture& picture, const PictureKey& key,
                                int length) const;
    static ThumbPicture::Anchor anchorOf(const PictureKey& key);
    QRect grooveOfLength(int length) const;
    // The bar as its style draws it with the thumb placed so, and where the thumb is.
    QImage drawnByStyle(const Placement& placement, ThumbPicture::Thumb* thumb) const;
    ThumbPicture::Thumb thumbOf(const QRect& slider) const;
    // The bar with `thumb`, which the picture does not cover, drawn by the style as a shorter
    // bar whose thumb is then drawn out; null where that cannot show the same.
    QImage shorterBarDrawnOut(ThumbPicture::Thumb thumb) const;

    std::optional<Look> painted_; // as the last paint left the screen
    std::optional<QStyleOptionSlider> option_;
    std::optional<PictureKey> key_;           // of option_
    const ThumbPicture* picture_ = nullptr;   // for key_, if any
    mutable std::optional<Placement> placed_; // a thumb placed for a picture being drawn
    std::deque<CachedPicture> pictures_;
};

} // namespace widgets::qt
