#include "sprites/role_map.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

namespace sprites::testing {
namespace {

constexpr std::string_view kTwoByThree = R"(
    01
00  ab
01  cd
02  ef
)";

// Guards reading letters from the wrong place: rulers are skipped, columns and rows are not
// swapped.
TEST(RoleMap, ReadsEachLetterAtItsColumnAndRow) {
    const RoleMap map(kTwoByThree, 2, 3);
    EXPECT_EQ(map.at(0, 0), 'a');
    EXPECT_EQ(map.at(1, 0), 'b');
    EXPECT_EQ(map.at(0, 2), 'e');
    EXPECT_EQ(map.at(1, 2), 'f');
    EXPECT_THROW(map.at(2, 0), std::out_of_range);
    EXPECT_THROW(map.at(0, -1), std::out_of_range);
}

struct BadMap {
    const char* fault;
    std::string_view text;
};

const BadMap kBadMaps[] = {
    {"letter missing", "\n00  ab\n01  c\n02  ef\n"},
    {"letter too many", "\n00  ab\n01  cdx\n02  ef\n"},
    {"row missing", "\n00  ab\n01  cd\n"},
    {"row too many", "\n00  ab\n01  cd\n02  ef\n03  gh\n"},
    {"rows out of order", "\n00  ab\n02  ef\n01  cd\n"},
    {"no rows at all", "\n    01\n"},
};

// Guards an edit that loses or adds a letter or a row: such a map is refused when made.
TEST(RoleMap, RefusesAMapOfTheWrongShape) {
    for (const BadMap& bad : kBadMaps) {
        EXPECT_THROW(RoleMap(bad.text, 2, 3), std::invalid_argument) << bad.fault;
    }
}

} // namespace
} // namespace sprites::testing
