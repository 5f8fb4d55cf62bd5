#include "sprite_finder.h"

#include "sprites/pictures.h"

#include <gtest/gtest.h>

#include <ostream>

namespace e2e {

void PrintTo(const Found& found, std::ostream* out) {
    *out << describe(found);
}

namespace {

using sprites::PictureName;

constexpr std::uint32_t kBackground = 0xefefef;

Image blank(int width = 200, int height = 150) {
    return {width, height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), kBackground)};
}

// Draws a picture as the game does: opaque, unscaled, cut to a box of the given size.
void draw(Image& image, PictureName name, int left, int top, int width, int height) {
    const sprites::Picture picture = sprites::makePicture(name);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (left + x < 0 || top + y < 0 || left + x >= image.width || top + y >= image.height) {
                continue;
            }
            const sprites::Rgb& p = picture.at(x, y);
            image.at(left + x, top + y) =
                std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | std::uint32_t{p.b};
        }
    }
}

Rect boxOf(PictureName name, int left, int top) {
    const auto& info = sprites::infoOf(name);
    const bool shell = info.width != info.height;
    const bool tall = info.height > info.width;
    return {left, top, info.width - (shell && !tall ? 1 : 0),
            info.height - (shell && tall ? 1 : 0)};
}

void drawSprite(Image& image, PictureName name, int left, int top) {
    const Rect box = boxOf(name, left, top);
    draw(image, name, left, top, box.width, box.height);
}

struct Single {
    PictureName name;
    Kind kind;
    Facing facing;
};

void PrintTo(const Single& single, std::ostream* out) {
    *out << sprites::infoOf(single.name).text;
}

std::string singleName(const ::testing::TestParamInfo<Single>& info) {
    return std::string(sprites::infoOf(info.param.name).text);
}

class FinderSingle : public ::testing::TestWithParam<Single> {};

// Guards the mapping from picture to kind and facing, and the box sizes reported.
TEST_P(FinderSingle, FindsThePictureAloneWithItsBox) {
    const Single& c = GetParam();
    Image image = blank();
    drawSprite(image, c.name, 37, 23);
    const Scene scene = findSprites(image);
    ASSERT_EQ(scene.sprites.size(), 1u) << describe(scene);
    EXPECT_EQ(scene.sprites[0], (Found{c.kind, c.facing, boxOf(c.name, 37, 23)}));
    EXPECT_EQ(scene.strayPixels, 0) << describe(scene);
    EXPECT_EQ(scene.background, kBackground);
}

INSTANTIATE_TEST_SUITE_P(EveryPicture, FinderSingle,
                         ::testing::Values(Single{PictureName::tan1, Kind::tank, Facing::up},
                                           Single{PictureName::tan2, Kind::tank, Facing::down},
                                           Single{PictureName::tan3, Kind::tank, Facing::left},
                                           Single{PictureName::tan4, Kind::tank, Facing::right},
                                           Single{PictureName::bu1, Kind::shell, Facing::up},
                                           Single{PictureName::bu2, Kind::shell, Facing::down},
                                           Single{PictureName::bu3, Kind::shell, Facing::left},
                                           Single{PictureName::bu4, Kind::shell, Facing::right}),
                         singleName);

// Guards the empty screen: nothing is reported on the background alone.
TEST(Finder, ReportsNothingOnTheBackground) {
    const Scene scene = findSprites(blank());
    EXPECT_TRUE(scene.sprites.empty());
    EXPECT_EQ(scene.strayPixels, 0);
}

// Guards occlusion: a shell drawn over the tank's top still leaves the tank found beneath it.
TEST(Finder, FindsTheTankUnderAShellOverItsTop) {
    Image image = blank();
    drawSprite(image, PictureName::tan1, 50, 40);
    drawSprite(image, PictureName::bu1, 70, 40);
    drawSprite(image, PictureName::bu3, 0, 0); // elsewhere, so that two shells are seen
    const Scene scene = findSprites(image);
    EXPECT_EQ(scene.sprites,
              (std::vector<Found>{{Kind::shell, Facing::left, boxOf(PictureName::bu3, 0, 0)},
                                  {Kind::shell, Facing::up, boxOf(PictureName::bu1, 70, 40)},
                                  {Kind::tank, Facing::up, boxOf(PictureName::tan1, 50, 40)}}));
    EXPECT_EQ(scene.strayPixels, 0) << describe(scene);
}

// Guards a left shell over the tank's left part, which hides one corner of the tank's box.
TEST(Finder, FindsTheTankUnderAShellOverItsCorner) {
    Image image = blank();
    drawSprite(image, PictureName::tan3, 60, 30);
    drawSprite(image, PictureName::bu3, 52, 63);
    const Scene scene = findSprites(image);
    ASSERT_EQ(scene.sprites.size(), 2u) << describe(scene);
    EXPECT_EQ(scene.sprites[1], (Found{Kind::tank, Facing::left, {60, 30, 41, 41}}));
}

// Guards two tank pictures at one place: only the top one is seen, so only it is reported.
TEST(Finder, ReportsOnlyTheTopOfTwoTanksAtOnePlace) {
    Image image = blank();
    drawSprite(image, PictureName::tan2, 12, 56);
    drawSprite(image, PictureName::tan4, 12, 56);
    const Scene scene = findSprites(image);
    EXPECT_EQ(scene.sprites, (std::vector<Found>{{Kind::tank, Facing::right, {12, 56, 41, 41}}}));
}

// Guards the shell's hidden line: the picture's last row drawn on screen shows as stray pixels.
TEST(Finder, CountsAShellsHiddenRowAsStrayWhenDrawn) {
    Image image = blank();
    draw(image, PictureName::bu1, 20, 20, 9, 18);
    const Scene scene = findSprites(image);
    ASSERT_EQ(scene.sprites.size(), 1u);
    EXPECT_EQ(scene.strayPixels, 9);
    EXPECT_EQ(scene.strayBounds, (Rect{20, 37, 9, 1}));
}

// Guards exactness: one wrong pixel means the picture is not the game's.
TEST(Finder, RejectsAPictureWithOneWrongPixel) {
    Image image = blank();
    drawSprite(image, PictureName::tan1, 30, 30);
    image.at(50, 50) ^= 0x010000;
    const Scene scene = findSprites(image);
    EXPECT_TRUE(scene.ofKind(Kind::tank).empty()) << describe(scene);
    EXPECT_GT(scene.strayPixels, 1000);
}

// Guards the edges: a picture cut by the image is not reported, and its pixels are not lost.
TEST(Finder, LeavesAPictureCutByTheEdgeAsStray) {
    Image image = blank();
    drawSprite(image, PictureName::tan1, -30, 10);
    const Scene scene = findSprites(image);
    EXPECT_TRUE(scene.sprites.empty());
    EXPECT_EQ(scene.strayBounds.x, 0);
    EXPECT_EQ(scene.strayBounds.width, 11);
}

} // namespace
} // namespace e2e
