/*
 * Checks the four tank pictures by geometry and by colour. tan1 is the reference: its pixels are
 * held against kTan1Map and the shades allowed for each letter, a list of sample pixels, and
 * left-right symmetry. The other three must be exact turns of tan1, with barrel, muzzle and link
 * separators where their facing puts them. The role check accepts a role's shade anywhere in that
 * role, so it is the sample pixels that tie a shade to a place.
 */
#include "picture_checks.h"

#include "sprites/pictures.h"
#include "sprites/tan1_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace sprites::testing {
namespace {

struct Point {
    int x;
    int y;
};

constexpr Rgb kDarkest{0, 21, 0};
constexpr Rgb kSeparator{0, 42, 0};
// The barrel test finds highlight pixels by this colour alone, so it relies on no other part of
// the tank using it.
constexpr Rgb kBarrelHighlight{34, 247, 34};

// Every shade that each role may take, as the artwork describes the roles.
const std::map<char, std::vector<Rgb>> kRoleShades{
    {'.', {{201, 208, 198}}},
    {'-', {{167, 173, 165}, {139, 144, 136}}},
    {'k', {{0, 42, 0}, {0, 21, 0}}},
    {'o', {{0, 54, 0}, {33, 68, 33}, {8, 63, 8}, {8, 75, 8}}},
    {'d', {{0, 113, 0}}},
    {'m', {{0, 161, 0}}},
    {'g', {{0, 182, 0}, {0, 173, 0}}},
    {'l', {{42, 212, 42}}},
    {'h', {{8, 230, 8}}},
    {'b', {{50, 254, 50}, {34, 247, 34}}},
};

// Reads from the untouched original, so no pixel is taken after being overwritten. In a 41 x 41
// picture (0, 0) receives (40, 40), and the centre (20, 20) stays put.
Picture rotatedHalfway(const Picture& picture) {
    Picture result = picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            result.at(x, y) = picture.at(picture.width - 1 - x, picture.height - 1 - y);
        }
    }
    return result;
}

// Returns an empty string for equal pictures, otherwise the first differing pixel in row order,
// which gives one readable failure instead of up to 1681. Sizes are compared first because the
// loops use actual's bounds to index both pictures.
std::string firstDifference(const Picture& actual, const Picture& expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return "sizes differ";
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.at(x, y) != expected.at(x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       describe(actual.at(x, y)) + ", expected " + describe(expected.at(x, y));
            }
        }
    }
    return "";
}

struct TurnCase {
    PictureName name;
    // Maps a pixel of the turned picture back to the tan1 pixel it shows, so that looping over the
    // turned picture fills each pixel exactly once.
    Point (*tan1Pixel)(int x, int y);
};

const TurnCase kTurns[] = {
    {PictureName::tan2,
     [](int x, int y) {
         // Half turn: (20, 40) comes from tan1's muzzle pixel (20, 0).
         return Point{40 - x, 40 - y};
     }},
    {PictureName::tan3,
     [](int x, int y) {
         // Quarter turn to the left: (0, 20) comes from (40 - 20, 0), the muzzle again.
         return Point{40 - y, x};
     }},
    {PictureName::tan4,
     [](int x, int y) {
         // Quarter turn to the right: (40, 20) comes from (20, 40 - 40), the muzzle again.
         return Point{y, 40 - x};
     }},
};

// Guards the turns: a swapped axis or a mirror instead of a rotation shows in some pixel.
TEST(TankPictures, TurnedPicturesTakeTan1PixelsByTheRotationRules) {
    const Picture tan1 = makePicture(PictureName::tan1);
    for (const TurnCase& turn : kTurns) {
        const Picture picture = makePicture(turn.name);
        // The loops and the turn rules have 41 and 40 built in, so another size must stop the
        // test.
        ASSERT_EQ(picture.width, 41);
        ASSERT_EQ(picture.height, 41);
        Picture expected = picture;
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                const Point source = turn.tan1Pixel(x, y);
                expected.at(x, y) = tan1.at(source.x, source.y);
            }
        }
        EXPECT_EQ(firstDifference(picture, expected), "") << infoOf(turn.name).text;
    }
}

// Guards left and right being swapped between tan3 and tan4.
TEST(TankPictures, Tan3TurnedHalfwayIsTan4) {
    // Follows from the rules above: tan3 at (40 - x, 40 - y) shows tan1 at (y, 40 - x), which is
    // the rule for tan4.
    EXPECT_EQ(firstDifference(rotatedHalfway(makePicture(PictureName::tan3)),
                              makePicture(PictureName::tan4)),
              "");
}

// Region bounds run left, right, top, bottom and are inclusive: tan1's barrel {17, 23, 0, 12}
// covers 7 columns and 13 rows, and the half turn to tan2 moves its first row to 40 - 12 = 28.
struct PartsCase {
    PictureName name;
    Region barrel;
    Region muzzle;
    bool barrelIsVertical;
    bool separatorsAreRows;
};

const PartsCase kParts[] = {
    {PictureName::tan1, {17, 23, 0, 12}, {17, 23, 0, 0}, true, true},
    {PictureName::tan2, {17, 23, 28, 40}, {17, 23, 40, 40}, true, true},
    {PictureName::tan3, {0, 12, 17, 23}, {0, 0, 17, 23}, false, false},
    {PictureName::tan4, {28, 40, 17, 23}, {40, 40, 17, 23}, false, false},
};

// Guards a picture whose barrel points the wrong way or whose tracks run across it.
TEST(TankPictures, BarrelMuzzleAndTrackLinksLieWhereEachFacingPutsThem) {
    for (const PartsCase& parts : kParts) {
        SCOPED_TRACE(std::string(infoOf(parts.name).text));
        const Picture picture = makePicture(parts.name);
        for (int y = parts.muzzle.top; y <= parts.muzzle.bottom; ++y) {
            for (int x = parts.muzzle.left; x <= parts.muzzle.right; ++x) {
                EXPECT_EQ(picture.at(x, y), kDarkest) << "muzzle pixel " << x << ", " << y;
            }
        }
        int highlights = 0;
        int separators = 0;
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                if (picture.at(x, y) == kBarrelHighlight) {
                    ++highlights;
                    EXPECT_TRUE(parts.barrel.contains(x, y)) << x << ", " << y;
                    EXPECT_EQ(parts.barrelIsVertical ? x : y, 20) << "centre line";
                }
                if (picture.at(x, y) == kSeparator) {
                    ++separators;
                    EXPECT_EQ((parts.separatorsAreRows ? y : x) % 8, 0) << x << ", " << y;
                }
            }
        }
        // The position checks above run only on pixels that have the colour, so a picture without
        // highlights or separators would pass them. The totals catch that.
        EXPECT_EQ(highlights, 8);
        EXPECT_EQ(separators, 4 * 10 * 2);
    }
}

// Guards a place rule that gives a role a shade that belongs to another role.
TEST(Tan1Colours, EveryPixelHasAShadeOfItsOwnRole) {
    const Picture tan1 = makePicture(PictureName::tan1);
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
            const char letter = kTan1Map.at(x, y);
            // Ends the test on an unlisted letter, for which at() on the map would throw.
            ASSERT_TRUE(kRoleShades.contains(letter)) << letter;
            const auto& shades = kRoleShades.at(letter);
            EXPECT_NE(std::find(shades.begin(), shades.end(), tan1.at(x, y)), shades.end())
                << "'" << letter << "' at " << x << ", " << y << " is " << describe(tan1.at(x, y));
        }
    }
}

struct PlaceCase {
    const char* place;
    Point pixel;
    Rgb colour;
};

// Some samples sit where two parts meet. Row 3 is the hull's top edge at x = 13, but at x = 17 the
// barrel wins with {0, 21, 0}; the turret's outline at (20, 13) lies right below the barrel, which
// ends at row 12.
const PlaceCase kPlaces[] = {
    {"left track's outer edge", {0, 20}, {0, 21, 0}},
    {"right track's outer edge", {40, 12}, {0, 21, 0}},
    {"link separator, left", {5, 8}, {0, 42, 0}},
    {"link separator at the seam, right", {30, 32}, {0, 42, 0}},
    {"muzzle", {20, 0}, {0, 21, 0}},
    {"barrel crossing the hull's top edge", {17, 3}, {0, 21, 0}},
    {"seam between track and hull", {10, 20}, {0, 54, 0}},
    {"track's rounded corner outline", {2, 36}, {0, 54, 0}},
    {"hull's top edge", {13, 3}, {33, 68, 33}},
    {"hull's bottom edge", {20, 37}, {33, 68, 33}},
    {"turret's outline", {14, 20}, {8, 63, 8}},
    {"turret's top outline under the barrel", {20, 13}, {8, 63, 8}},
    {"barrel's side", {23, 6}, {8, 75, 8}},
    {"middle link's core", {5, 20}, {0, 182, 0}},
    {"end link's core", {34, 36}, {0, 182, 0}},
    {"turret's core", {20, 22}, {0, 182, 0}},
    {"hull's side edge", {11, 20}, {0, 173, 0}},
    {"hull row next to the bottom edge", {20, 36}, {0, 173, 0}},
    {"barrel's side stripe", {18, 5}, {0, 173, 0}},
    {"hull's highlight band", {14, 10}, {50, 254, 50}},
    {"band below the turret", {20, 33}, {50, 254, 50}},
    {"barrel's centre line", {20, 5}, {34, 247, 34}},
    {"rim beside the muzzle", {16, 0}, {139, 144, 136}},
    {"rim beside the track's end", {11, 40}, {139, 144, 136}},
    {"rim beside the track's outer edge", {0, 6}, {139, 144, 136}},
    {"rim above the hull", {13, 2}, {167, 173, 165}},
    {"rim along the rounded corner", {2, 2}, {167, 173, 165}},
};

// Guards the table of places: each part of the tank gets the shade listed for that part.
TEST(Tan1Colours, EachPartHasItsOwnShade) {
    const Picture tan1 = makePicture(PictureName::tan1);
    for (const PlaceCase& place : kPlaces) {
        EXPECT_EQ(tan1.at(place.pixel.x, place.pixel.y), place.colour) << place.place;
    }
}

// Guards a place rule written for one track only: the picture must stay mirror-symmetric.
TEST(Tan1Colours, ColoursAreSymmetricAboutTheMiddleColumn) {
    const Picture tan1 = makePicture(PictureName::tan1);
    for (int y = 0; y < 41; ++y) {
        // Columns 0 to 19 are compared with 40 to 21, and column 20 is its own mirror image.
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(tan1.at(x, y), tan1.at(40 - x, y)) << x << ", " << y;
        }
    }
}

// Guards stray colours and dead entries: each tank picture uses every listed shade, no other.
TEST(TankPictures, AllFourUseExactlyTheListedShades) {
    std::set<std::uint32_t> listed;
    for (const auto& [letter, shades] : kRoleShades) {
        for (const Rgb& shade : shades) {
            listed.insert(packed(shade));
        }
    }
    // The role lists hold 17 entries and a set drops duplicates, so this count also proves that no
    // two roles share a shade.
    ASSERT_EQ(listed.size(), 17U);
    for (const PictureName name :
         {PictureName::tan1, PictureName::tan2, PictureName::tan3, PictureName::tan4}) {
        std::set<std::uint32_t> used;
        for (const auto& [colour, count] : colourCounts(makePicture(name))) {
            used.insert(colour);
        }
        // Equality works both ways: a colour outside the list fails, and so does a listed shade
        // that the picture lacks.
        EXPECT_EQ(used, listed) << infoOf(name).text;
    }
}

} // namespace
} // namespace sprites::testing
