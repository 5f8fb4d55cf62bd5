#include "started_form.h"

#include <gtest/gtest.h>

#include <vector>

namespace components::testing {
namespace {

using game::Box;
using game::SpriteName;

void showEverySprite(StartedForm& f) {
    for (const game::StoredSprite& stored : game::kStoredSprites) {
        f.playfield().sprite(stored.name).setVisible(true);
    }
}

std::vector<Box> wholeClientArea(StartedForm& f) {
    const Size area = f.window().clientSize();
    return {{0, 0, area.Width, area.Height}};
}

// Guards the order of a repaint: the background under the whole region first, then every
// visible picture from the bottom of the stack up, each cut at its box.
TEST(Painting, BackgroundFirstThenVisiblePicturesInStackingOrder) {
    StartedForm f;
    showEverySprite(f);
    f.playfield().tan2.setVisible(false);
    const Colour background = f.widgets.desktopColour;
    auto picture = [&f](SpriteName name) -> const NativePicture& { return f.pictureOf(name); };
    const std::vector<Box> region{{0, 0, 1280, 400}, {0, 400, 1280, 381}};
    EXPECT_EQ(f.window().repaint(region),
              (std::vector<Drawing>{
                  filled(region[0], background),
                  filled(region[1], background),
                  copied(8, 56, picture(SpriteName::tan1), {0, 0, 41, 41}),
                  copied(152, 56, picture(SpriteName::tan3), {0, 0, 41, 41}),
                  copied(256, 80, picture(SpriteName::tan4), {0, 0, 41, 41}),
                  copied(400, 248, picture(SpriteName::bu4), {0, 0, 17, 9}),
                  copied(40, 216, picture(SpriteName::bu1), {0, 0, 9, 17}),
                  copied(120, 192, picture(SpriteName::bu2), {0, 0, 9, 17}),
                  copied(360, 160, picture(SpriteName::bu3), {0, 0, 17, 9}),
              }));
}

// Guards the choice of what a repaint draws: only the pictures whose boxes meet the region.
TEST(Painting, OnlyPicturesMeetingTheRegionAreDrawn) {
    struct Case {
        const char* name;
        std::vector<Box> region;
        std::vector<SpriteName> drawn;
    };
    const std::vector<Case> cases{
        {"the tank's box", {{8, 56, 41, 41}}, {SpriteName::tan1}},
        {"its last pixel", {{48, 96, 1, 1}}, {SpriteName::tan1}},
        {"ending where it begins", {{0, 0, 8, 781}}, {}},
        {"beginning where it ends", {{49, 0, 55, 781}}, {}},
        {"between two tanks", {{145, 0, 7, 781}}, {}},
        {"two rectangles far apart",
         {{0, 0, 50, 60}, {365, 165, 100, 100}},
         {SpriteName::tan1, SpriteName::bu4, SpriteName::bu3}},
    };
    for (const Case& c : cases) {
        StartedForm f;
        showEverySprite(f);
        std::vector<Drawing> expected;
        for (const Box& rect : c.region) {
            expected.push_back(filled(rect, f.widgets.desktopColour));
        }
        for (const SpriteName name : c.drawn) {
            const game::Sprite& sprite = f.playfield().sprite(name);
            expected.push_back(copied(sprite.Left(), sprite.Top(), f.pictureOf(name),
                                      {0, 0, sprite.Width(), sprite.Height()}));
        }
        EXPECT_EQ(f.window().repaint(c.region), expected) << c.name;
    }
}

// Guards the cuts of a picture: at its box (a shell's picture is a pixel longer than its box)
// and at each edge of the client area, only what is in view copied from the right spot.
TEST(Painting, APictureIsCutAtItsBoxAndAtTheClientArea) {
    struct Case {
        const char* name;
        SpriteName sprite;
        Box bounds;
        std::vector<Box> copiedAtAndFrom; // where it is copied to, then which part
    };
    const std::vector<Case> cases{
        {"up shell, a row short",
         SpriteName::bu1,
         {40, 216, 9, 17},
         {{40, 216, 9, 17}, {0, 0, 9, 17}}},
        {"left shell, a column short",
         SpriteName::bu3,
         {360, 160, 17, 9},
         {{360, 160, 17, 9}, {0, 0, 17, 9}}},
        {"tank at Left -30",
         SpriteName::tan1,
         {-30, 56, 41, 41},
         {{0, 56, 11, 41}, {30, 0, 11, 41}}},
        {"tank at Top -20", SpriteName::tan1, {8, -20, 41, 41}, {{8, 0, 41, 21}, {0, 20, 41, 21}}},
        {"tank past the right edge",
         SpriteName::tan1,
         {1250, 56, 41, 41},
         {{1250, 56, 30, 41}, {0, 0, 30, 41}}},
        // Both bars come, narrowing the area to 1263 x 764.
        {"tank past the bottom and right edges",
         SpriteName::tan1,
         {1230, 760, 41, 41},
         {{1230, 760, 33, 4}, {0, 0, 33, 4}}},
        {"tank just left of the area", SpriteName::tan1, {-41, 56, 41, 41}, {}},
    };
    for (const Case& c : cases) {
        StartedForm f;
        f.playfield().tan1.setVisible(false);
        game::Sprite& sprite = f.playfield().sprite(c.sprite);
        sprite.setVisible(true);
        sprite.setBounds(c.bounds);
        const std::vector<Box> region = wholeClientArea(f);
        std::vector<Drawing> expected{filled(region[0], f.widgets.desktopColour)};
        if (!c.copiedAtAndFrom.empty()) {
            const Box& at = c.copiedAtAndFrom[0];
            expected.push_back(
                copied(at.Left, at.Top, f.pictureOf(c.sprite), c.copiedAtAndFrom[1]));
        }
        EXPECT_EQ(f.window().repaint(region), expected) << c.name;
    }
}

// Guards a box scaled larger than its picture on a denser screen: the picture keeps its size,
// the rest of the box shows the background, and a box whose shown part lies beyond its picture
// draws nothing.
TEST(Painting, ABoxLargerThanItsPictureDrawsOnlyThePicture) {
    struct Case {
        std::int32_t left;
        std::vector<Box> copiedAtAndFrom;
    };
    const Case cases[] = {
        {10, {{10, 69, 41, 41}, {0, 0, 41, 41}}},
        {-5, {{0, 69, 36, 41}, {5, 0, 36, 41}}},
        {-45, {}},
    };
    for (const Case& c : cases) {
        StartedForm f(120);
        game::Sprite& tank = f.playfield().tan1;
        ASSERT_EQ(tank.bounds(), (Box{10, 69, 50, 50}));
        EXPECT_EQ(f.playfield().tan4.bounds(), (Box{315, 98, 51, 51}));
        tank.setLeft(c.left);
        const std::vector<Box> region = wholeClientArea(f);
        std::vector<Drawing> expected{filled(region[0], f.widgets.desktopColour)};
        if (!c.copiedAtAndFrom.empty()) {
            const Box& at = c.copiedAtAndFrom[0];
            expected.push_back(
                copied(at.Left, at.Top, f.pictureOf(SpriteName::tan1), c.copiedAtAndFrom[1]));
        }
        EXPECT_EQ(f.window().repaint(region), expected) << c.left;
    }
}

// Guards the background's colour: a change of the desktop's colours damages the whole window
// and the next repaint fills with the new colour.
TEST(Painting, ASystemColourChangeRepaintsEverythingInTheNewColour) {
    StartedForm f;
    f.widgets.desktopColour = {1, 2, 3};
    const std::vector<Box> region{{0, 0, 5, 5}}; // where no picture is
    ASSERT_EQ(f.window().repaint(region), (std::vector<Drawing>{filled(region[0], {1, 2, 3})}));
    f.widgets.desktopColour = {200, 0, 0};
    f.window().clearRecords();
    f.window().changeSystemColours();
    EXPECT_EQ(f.window().wholeInvalidations, 1);
    EXPECT_EQ(f.window().repaint(region), (std::vector<Drawing>{filled(region[0], {200, 0, 0})}));
}

} // namespace
} // namespace components::testing
