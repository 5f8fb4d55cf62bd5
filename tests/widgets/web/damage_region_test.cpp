#include "widgets/web/damage_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace widgets::web {
namespace {

using game::Box;

// The region after adding the boxes in turn, in a fixed order (the order kept is no promise).
std::vector<Box> regionOf(const std::vector<Box>& boxes) {
    std::vector<Box> region;
    for (const Box& box : boxes) {
        addDamage(region, box);
    }
    std::sort(region.begin(), region.end(), [](const Box& a, const Box& b) {
        return std::tie(a.Top, a.Left, a.Width, a.Height) <
               std::tie(b.Top, b.Left, b.Width, b.Height);
    });
    return region;
}

// Guards the region's shape: overlapping boxes become the one box round them, boxes that only
// touch or lie apart stay as they are (a shell's old and new boxes side by side are repainted
// exactly), and a box within another adds nothing.
TEST(DamageRegion, OverlappingBoxesMergeAndOthersStayApart) {
    struct Case {
        const char* name;
        std::vector<Box> added;
        std::vector<Box> expected;
    };
    const Case cases[] = {
        {"one", {{10, 20, 30, 40}}, {{10, 20, 30, 40}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"overlapping by one pixel", {{0, 0, 10, 10}, {9, 9, 1, 1}}, {{0, 0, 10, 10}}},
        {"within", {{0, 0, 100, 100}, {10, 10, 5, 5}}, {{0, 0, 100, 100}}},
        {"round", {{10, 10, 5, 5}, {0, 0, 100, 100}}, {{0, 0, 100, 100}}},
        {"the same twice", {{3, 4, 5, 6}, {3, 4, 5, 6}}, {{3, 4, 5, 6}}},
        {"touching side by side", {{0, 0, 27, 9}, {27, 0, 27, 9}}, {{0, 0, 27, 9}, {27, 0, 27, 9}}},
        {"touching one above the other",
         {{0, 0, 9, 27}, {0, 27, 9, 27}},
         {{0, 0, 9, 27}, {0, 27, 9, 27}}},
        {"apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
        {"a bridge over two", {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 2, 30, 2}}, {{0, 0, 40, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(regionOf(c.added), c.expected);
    }
}

// Guards the merge's reach: the box round two overlapping ones may meet a third that neither
// met, and must take that in too, so that the region never holds overlapping boxes.
TEST(DamageRegion, AMergedBoxTakesInWhatItNowMeets) {
    // {0,0,10,30} and {20,25,10,10} lie apart; {5,0,20,5} meets only the first, and the box
    // round both reaches down to the second.
    EXPECT_EQ(regionOf({{0, 0, 10, 30}, {20, 25, 10, 10}, {5, 0, 20, 5}}),
              (std::vector<Box>{{0, 0, 30, 35}}));
}

// Guards empty boxes: a box with no width or height (or a negative one) adds nothing and merges
// with nothing.
TEST(DamageRegion, EmptyBoxesAreIgnored) {
    EXPECT_EQ(regionOf({{0, 0, 0, 10}, {0, 0, 10, 0}, {5, 5, -3, 4}, {5, 5, 4, -3}}),
              std::vector<Box>{});
    EXPECT_EQ(regionOf({{0, 0, 10, 10}, {50, 0, 0, 10}, {5, 5, 0, 0}, {20, 0, 0, 10}}),
              (std::vector<Box>{{0, 0, 10, 10}}));
}

} // namespace
} // namespace widgets::web
