/*
 * Checks the layout of a contact sheet with two small pictures, reading single pixels at the edges
 * where picture, gap and margin meet.
 */
#include "picture_checks.h"

#include "sprites/contact_sheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace sprites::testing {
namespace {

// Guards the sheet's arithmetic: each picture enlarged at its own place, the gap left clear.
TEST(ContactSheet, PlacesEachEnlargedPictureAfterTheOnesBefore) {
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    Picture first = Picture::filled(2, 3, red);
    first.at(1, 2) = blue;
    const Picture second = Picture::filled(4, 1, blue);
    const Rgb background{1, 2, 3};
    const std::vector<Picture> pictures{first, second};

    // Scale 3 and gap 2 put the first picture at columns 2 to 7 and rows 2 to 10, and the second
    // at columns 10 to 21 and rows 2 to 4.
    const Picture sheet = contactSheet(pictures, {3, 2, background});

    EXPECT_EQ(sheet.width, 2 + 6 + 2 + 12 + 2);
    EXPECT_EQ(sheet.height, 2 + 9 + 2);
    EXPECT_EQ(sheet.at(1, 1), background);
    EXPECT_EQ(sheet.at(2, 2), red) << "first picture's top-left corner";
    EXPECT_EQ(sheet.at(7, 10), blue) << "its enlarged bottom-right pixel";
    // The blue pixel covers columns 5 to 7, so column 4 is still red.
    EXPECT_EQ(sheet.at(4, 10), red);
    EXPECT_EQ(sheet.at(8, 2), background) << "gap after the first picture";
    EXPECT_EQ(sheet.at(10, 2), blue) << "second picture";
    EXPECT_EQ(sheet.at(21, 4), blue);
    EXPECT_EQ(sheet.at(21, 5), background) << "below the shorter picture";
    EXPECT_EQ(sheet.at(22, 2), background) << "right margin";
}

} // namespace
} // namespace sprites::testing
