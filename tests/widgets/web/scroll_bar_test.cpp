#include "widgets/web/scroll_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace widgets::web {
namespace {

using components::Orientation;
using components::ScrollBar;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A horizontal bar 300 px long and 17 px thick along the bottom of a client area: arrows of 17,
// a trough of 266. With a range of 0 to 1000 and a page of 500 the thumb is 266 × 500 / 1500 =
// 88 px long and travels 178 px.
constexpr std::int32_t kTop = 100;
constexpr std::int32_t kMiddle = kTop + 8;
constexpr ScrollBar kRange{true, 1000, 500, 4};

ScrollBarControl makeBar(const ScrollBar& range = kRange) {
    ScrollBarControl bar;
    bar.place({0, kTop, 300, 17}, Orientation::horizontal);
    bar.setRange(range);
    return bar;
}

// Presses at x and lets go at once.
std::optional<std::int32_t> click(ScrollBarControl& bar, std::int32_t x) {
    const std::optional<std::int32_t> moved = bar.press(x, kMiddle);
    bar.release();
    return moved;
}

// Guards the arrows: each press moves the view by the line step, and the view stops at 0 and at
// the range's maximum without a move reported past them.
TEST(ScrollBar, ArrowsMoveByTheLineStepAndStopAtTheEnds) {
    ScrollBarControl bar = makeBar({true, 10, 500, 4});
    EXPECT_EQ(click(bar, 5), std::nullopt); // already at 0
    EXPECT_EQ(click(bar, 295), 4);
    EXPECT_EQ(click(bar, 295), 8);
    EXPECT_EQ(click(bar, 295), 10);
    EXPECT_EQ(click(bar, 295), std::nullopt);
    EXPECT_EQ(bar.position(), 10);
    EXPECT_EQ(click(bar, 5), 6);
    EXPECT_EQ(click(bar, 5), 2);
    EXPECT_EQ(click(bar, 5), 0);
    EXPECT_EQ(click(bar, 5), std::nullopt);
}

// Guards a held arrow: it steps again at each repeat while the pointer stays on it, pauses while
// the pointer is off it, and stops with the release.
TEST(ScrollBar, AHeldArrowRepeatsOnlyWhileThePointerIsOnIt) {
    ScrollBarControl bar = makeBar();
    EXPECT_EQ(bar.press(295, kMiddle), 4);
    EXPECT_EQ(bar.repeat(), 8);
    bar.drag(150, kMiddle);
    EXPECT_EQ(bar.repeat(), std::nullopt);
    bar.drag(290, kMiddle);
    EXPECT_EQ(bar.repeat(), 12);
    EXPECT_EQ(bar.release(), std::nullopt);
    EXPECT_EQ(bar.repeat(), std::nullopt);
    EXPECT_EQ(bar.position(), 12);
}

// Guards the trough: a press beside the thumb moves the view by a page towards the pointer,
// stopping at the ends.
TEST(ScrollBar, TheTroughMovesByAPage) {
    ScrollBarControl bar = makeBar();
    EXPECT_EQ(bar.partAt(250, kMiddle), BarPart::pageForward);
    EXPECT_EQ(click(bar, 250), 500);
    EXPECT_EQ(bar.layout().thumbStart, 17 + 89); // 178 × 500 / 1000
    EXPECT_EQ(click(bar, 250), 1000);
    EXPECT_EQ(bar.partAt(250, kMiddle), BarPart::thumb);
    EXPECT_EQ(click(bar, 30), 500);
    EXPECT_EQ(click(bar, 30), 0);
    EXPECT_EQ(bar.partAt(30, kMiddle), BarPart::thumb);
}

// Guards the thumb: while it is dragged only its picture follows the pointer (the view stays),
// and on release the view goes to the position whose thumb stands where it was let go.
TEST(ScrollBar, ADraggedThumbMovesTheViewOnlyWhenReleased) {
    ScrollBarControl bar = makeBar();
    EXPECT_EQ(bar.press(27, kMiddle), std::nullopt); // 10 px into the thumb
    EXPECT_EQ(bar.pressedPart(), BarPart::thumb);
    bar.drag(77, kMiddle);
    EXPECT_EQ(bar.layout().thumbStart, 67);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(bar.repeat(), std::nullopt);
    // 50 of the 178 px of travel: 280.9 of 1000, to the nearest.
    EXPECT_EQ(bar.release(), 281);
    EXPECT_EQ(bar.layout().thumbStart, 67);
}

// Guards the thumb's travel: dragged beyond either end it stops there and stands for the range's
// ends; let go where it was taken, the view does not move.
TEST(ScrollBar, ADraggedThumbStopsAtTheTroughsEnds) {
    ScrollBarControl bar = makeBar();
    bar.press(27, kMiddle);
    bar.drag(10000, kMiddle);
    EXPECT_EQ(bar.layout().thumbStart, 300 - 17 - 88);
    EXPECT_EQ(bar.release(), 1000);

    bar.press(250, kMiddle);
    bar.drag(-10000, kMiddle);
    EXPECT_EQ(bar.layout().thumbStart, 17);
    EXPECT_EQ(bar.release(), 0);

    bar.press(27, kMiddle);
    bar.drag(40, kMiddle);
    bar.drag(27, kMiddle);
    EXPECT_EQ(bar.release(), std::nullopt);
    EXPECT_EQ(bar.position(), 0);
}

// Guards the wheel: whole lines move the view by the line step, fractions add up over turns
// (a touchpad's small steps), and the view stops at the ends.
TEST(ScrollBar, TheWheelMovesByLinesAndKeepsFractions) {
    ScrollBarControl bar = makeBar();
    EXPECT_EQ(bar.wheel(3), 12);
    EXPECT_EQ(bar.wheel(0.5), std::nullopt);
    EXPECT_EQ(bar.wheel(0.25), std::nullopt);
    EXPECT_EQ(bar.wheel(0.25), 16);
    EXPECT_EQ(bar.wheel(-0.75), std::nullopt);
    EXPECT_EQ(bar.wheel(-0.5), 12);
    EXPECT_EQ(bar.wheel(-100), 0);
    EXPECT_EQ(bar.wheel(-1), std::nullopt);
    EXPECT_EQ(bar.wheel(1000), 1000);
    EXPECT_EQ(bar.wheel(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(bar.wheel(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(bar.position(), 1000);

    ScrollBarControl hidden = makeBar({false, 1000, 500, 4});
    EXPECT_EQ(hidden.wheel(3), std::nullopt);
}

// Guards hit testing at the bar's edges: its first and last pixels are the arrows, the pixels
// just outside it along and across are nothing, and a hidden bar is nothing anywhere.
TEST(ScrollBar, PartAtFindsTheArrowsAtTheEndsAndNothingOutside) {
    const ScrollBarControl bar = makeBar();
    struct Case {
        const char* name;
        std::int32_t x;
        std::int32_t y;
        BarPart part;
    };
    const Case cases[] = {
        {"first pixel", 0, kTop, BarPart::lineBack},
        {"last pixel of the back arrow", 16, kMiddle, BarPart::lineBack},
        {"first pixel of the thumb", 17, kMiddle, BarPart::thumb},
        {"last pixel of the thumb", 17 + 87, kMiddle, BarPart::thumb},
        {"just after the thumb", 17 + 88, kMiddle, BarPart::pageForward},
        {"last pixel of the trough", 282, kMiddle, BarPart::pageForward},
        {"first pixel of the forward arrow", 283, kMiddle, BarPart::lineForward},
        {"last pixel", 299, kTop + 16, BarPart::lineForward},
        {"just past the end", 300, kMiddle, BarPart::none},
        {"just before the start", -1, kMiddle, BarPart::none},
        {"just above", 150, kTop - 1, BarPart::none},
        {"just below", 150, kTop + 17, BarPart::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bar.partAt(c.x, c.y), c.part);
    }
    const ScrollBarControl hidden = makeBar({false, 1000, 500, 4});
    EXPECT_EQ(hidden.partAt(0, kTop), BarPart::none);
    EXPECT_EQ(hidden.partAt(150, kMiddle), BarPart::none);
}

// Guards a range that shrinks under the view: the position is pulled back to the new maximum
// (reported once), and to 0 when the bar goes.
TEST(ScrollBar, AShrinkingRangePullsThePositionBack) {
    ScrollBarControl bar = makeBar();
    bar.wheel(1000);
    ASSERT_EQ(bar.position(), 1000);
    bar.setRange({true, 1500, 500, 4});
    EXPECT_FALSE(bar.clampPosition());
    EXPECT_EQ(bar.position(), 1000);
    bar.setRange({true, 600, 500, 4});
    EXPECT_TRUE(bar.clampPosition());
    EXPECT_EQ(bar.position(), 600);
    EXPECT_FALSE(bar.clampPosition());
    bar.setRange({false, 600, 500, 4});
    EXPECT_TRUE(bar.clampPosition());
    EXPECT_EQ(bar.position(), 0);
}

// Guards a bar that goes while its thumb is held: the drag ends with it, and nothing is applied
// when the pointer is let go.
TEST(ScrollBar, HidingTheBarEndsADrag) {
    ScrollBarControl bar = makeBar();
    bar.press(27, kMiddle);
    bar.drag(100, kMiddle);
    bar.setRange({false, 1000, 500, 4});
    EXPECT_FALSE(bar.held());
    EXPECT_EQ(bar.release(), std::nullopt);
    EXPECT_EQ(bar.position(), 0);
}

// Guards the arithmetic with ranges, pages and steps near the largest 32-bit value: no step,
// page, wheel turn, thumb size or drag overflows (the sanitizers' build traps any that would).
TEST(ScrollBar, HugeRangesWorkWithoutOverflow) {
    ScrollBarControl bar = makeBar({true, kMax, kMax, kMax});
    // Equal range and page: half the trough.
    EXPECT_EQ(bar.layout().thumbLength, 133);
    EXPECT_EQ(click(bar, 295), kMax);
    EXPECT_EQ(click(bar, 295), std::nullopt);
    EXPECT_EQ(click(bar, 5), 0);
    EXPECT_EQ(bar.wheel(3), kMax);
    EXPECT_EQ(bar.wheel(-3), 0);
    EXPECT_EQ(click(bar, 250), kMax);
    EXPECT_EQ(bar.layout().thumbStart, 300 - 17 - 133);
    EXPECT_EQ(click(bar, 30), 0);

    bar.press(20, kMiddle);
    bar.drag(20 + 133, kMiddle); // the whole travel
    EXPECT_EQ(bar.release(), kMax);
    bar.press(300 - 17 - 1, kMiddle);
    bar.drag(300 - 17 - 1 - 133 / 2, kMiddle); // about half the travel back
    const std::optional<std::int32_t> half = bar.release();
    ASSERT_TRUE(half.has_value());
    EXPECT_NEAR(*half, kMax / 2, kMax / 100);

    // A page against a huge range: the thumb keeps its smallest length.
    ScrollBarControl thin = makeBar({true, kMax, 1, 1});
    EXPECT_EQ(thin.layout().thumbLength, ScrollBarControl::kMinimumThumb);
    EXPECT_EQ(thin.wheel(1e12), kMax);
    EXPECT_EQ(thin.layout().thumbStart, 300 - 17 - ScrollBarControl::kMinimumThumb);
}

// Guards bars too short for their parts: the arrows share the length, and no thumb is drawn or
// hit where the trough has no room.
TEST(ScrollBar, AShortBarHasArrowsAndNoThumb) {
    ScrollBarControl bar;
    bar.place({0, kTop, 20, 17}, Orientation::horizontal);
    bar.setRange(kRange);
    EXPECT_EQ(bar.layout(), (BarLayout{10, 10, 0, 20}));
    EXPECT_EQ(bar.partAt(9, kMiddle), BarPart::lineBack);
    EXPECT_EQ(bar.partAt(10, kMiddle), BarPart::lineForward);
    EXPECT_EQ(click(bar, 15), 4);
}

// Guards the vertical bar: it measures along its height, so the same clicks work it.
TEST(ScrollBar, AVerticalBarWorksAlongItsHeight) {
    ScrollBarControl bar;
    bar.place({500, 0, 17, 300}, Orientation::vertical);
    bar.setRange(kRange);
    EXPECT_EQ(bar.partAt(508, 295), BarPart::lineForward);
    EXPECT_EQ(bar.partAt(508, 250), BarPart::pageForward);
    EXPECT_EQ(bar.partAt(499, 250), BarPart::none);
    EXPECT_EQ(bar.press(508, 295), 4);
    bar.release();
    bar.press(508, 27);
    bar.drag(0, 77);
    EXPECT_EQ(bar.release(), 281);
}

} // namespace
// Guards a held trough: it pages until the thumb reaches the pointer, then stops, as desktop bars
// do, instead of paging on past it.
TEST(ScrollBar, AHeldTroughStopsWhenTheThumbReachesThePointer) {
    ScrollBarControl bar = makeBar({true, 1000, 100, 4});
    bar.press(150, kMiddle);
    while (bar.repeat()) {
    }
    EXPECT_LE(bar.layout().thumbStart, 150);
    EXPECT_GT(bar.layout().thumbStart + bar.layout().thumbLength, 150);
}

} // namespace widgets::web
