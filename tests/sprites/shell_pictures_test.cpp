#include "picture_checks.h"

#include "sprites/pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace sprites::testing {
namespace {

struct Point {
    int x;
    int y;
};

constexpr Rgb kBaseBackground{207, 207, 207};
constexpr Rgb kTurnedBackground{210, 210, 210};
constexpr Rgb kOutline{72, 72, 72};
constexpr Rgb kInnerRing{87, 87, 87};
constexpr Rgb kCore{98, 98, 98};

struct TurnCase {
    PictureName name;
    int width;
    int height;
    Point (*bu1Pixel)(int x, int y);
};

const TurnCase kTurns[] = {
    {PictureName::bu2, 9, 18,
     [](int x, int y) {
         return Point{x, 17 - y};
     }},
    {PictureName::bu3, 18, 9,
     [](int x, int y) {
         return Point{8 - y, x};
     }},
    {PictureName::bu4, 18, 9,
     [](int x, int y) {
         return Point{y, 17 - x};
     }},
};

// Guards the shell turns and the lighter background of the turned shells: every pixel is
// bu1's, except the 64 background pixels, which are all the lighter grey.
TEST(ShellPictures, TurnedShellsTakeBu1PixelsWithTheLighterBackground) {
    const Picture bu1 = makePicture(PictureName::bu1);
    for (const TurnCase& turn : kTurns) {
        SCOPED_TRACE(std::string(infoOf(turn.name).text));
        const Picture picture = makePicture(turn.name);
        ASSERT_EQ(picture.width, turn.width);
        ASSERT_EQ(picture.height, turn.height);
        int background = 0;
        for (int y = 0; y < turn.height; ++y) {
            for (int x = 0; x < turn.width; ++x) {
                const Point source = turn.bu1Pixel(x, y);
                const Rgb base = bu1.at(source.x, source.y);
                if (base == kBaseBackground) {
                    ++background;
                    EXPECT_EQ(picture.at(x, y), kTurnedBackground) << x << ", " << y;
                } else {
                    EXPECT_EQ(picture.at(x, y), base) << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(background, 64);
    }
}

struct ColourCase {
    PictureName name;
    Rgb background;
};

const ColourCase kColours[] = {
    {PictureName::bu1, kBaseBackground},
    {PictureName::bu2, kTurnedBackground},
    {PictureName::bu3, kTurnedBackground},
    {PictureName::bu4, kTurnedBackground},
};

// Guards stray or missing shades: exactly four greys, in the shell's proportions.
TEST(ShellPictures, EachHoldsExactlyFourGreysInTheShellsProportions) {
    for (const ColourCase& shell : kColours) {
        const std::map<std::uint32_t, int> expected{{packed(shell.background), 64},
                                                    {packed(kOutline), 36},
                                                    {packed(kInnerRing), 31},
                                                    {packed(kCore), 31}};
        EXPECT_EQ(colourCounts(makePicture(shell.name)), expected) << infoOf(shell.name).text;
    }
}

struct PointCase {
    PictureName name;
    Point tip;
    Point towardsPoint; // one step from the tip out of the shell
    bool hiddenLineIsRow;
};

const PointCase kPoints[] = {
    {PictureName::bu1, {4, 1}, {0, -1}, true},
    {PictureName::bu2, {4, 16}, {0, 1}, true},
    {PictureName::bu3, {1, 4}, {-1, 0}, false},
    {PictureName::bu4, {16, 4}, {1, 0}, false},
};

// Guards a shell drawn off its box: the line the sprite box cuts off must hold no shell pixel.
TEST(ShellPictures, TheLineTheBoxCutsOffHoldsOnlyBackground) {
    for (const PointCase& shell : kPoints) {
        const Picture picture = makePicture(shell.name);
        const Rgb background = picture.at(0, 0);
        const int length = shell.hiddenLineIsRow ? picture.width : picture.height;
        for (int i = 0; i < length; ++i) {
            const Rgb pixel = shell.hiddenLineIsRow ? picture.at(i, 17) : picture.at(17, i);
            EXPECT_EQ(pixel, background) << infoOf(shell.name).text << " at " << i;
        }
    }
}

// Guards a shell that points the wrong way: the tip is the single outline pixel on its line,
// on the middle line of the picture, and nothing but background lies beyond it.
TEST(ShellPictures, TipLiesOnTheMiddleLineAndPointsTheWayOfFlight) {
    for (const PointCase& shell : kPoints) {
        SCOPED_TRACE(std::string(infoOf(shell.name).text));
        const Picture picture = makePicture(shell.name);
        const Rgb background = picture.at(0, 0);
        EXPECT_EQ(picture.at(shell.tip.x, shell.tip.y), kOutline);
        EXPECT_EQ(shell.towardsPoint.x == 0 ? shell.tip.x : shell.tip.y, 4);
        const Point across{shell.towardsPoint.y, shell.towardsPoint.x};
        for (int i = -4; i <= 4; ++i) {
            const int x = shell.tip.x + i * across.x;
            const int y = shell.tip.y + i * across.y;
            if (i != 0) {
                EXPECT_EQ(picture.at(x, y), background) << "beside the tip at " << i;
            }
            EXPECT_EQ(picture.at(x + shell.towardsPoint.x, y + shell.towardsPoint.y), background)
                << "beyond the tip at " << i;
        }
    }
}

} // namespace
} // namespace sprites::testing
