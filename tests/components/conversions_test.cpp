#include "components/application_title.h"
#include "components/density.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace components {
namespace {

// Guards the application's title, which names the window class and captions the error box.
TEST(ApplicationTitle, FollowsTheProgramFilesName) {
    const std::pair<const char*, const char*> cases[] = {
        {"tank", "tank"},
        {"/usr/games/tank", "tank"},
        {"./TANK.exe", "Tank"},
        {"/opt/TaNk.x.y", "Tank"},
        {"dir.d/game", "game"},
        {"C:\\Games\\TANK.EXE", "Tank"},
        {"D:\\tank.d/Tank.exe", "Tank"},
        {"", ""},
        {"/", ""},
        {".hidden", ""},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(applicationTitle(path), title) << path;
    }
}

// Guards the density arithmetic: rounding as the system did it, the font near 96 unchanged.
TEST(Density, FontAndBoxesScaleByTheMeasuredHeight) {
    EXPECT_EQ(mulDiv(-11, 120, 96), -14);
    EXPECT_EQ(mulDiv(5, 3, 2), 8); // halves away from zero
    EXPECT_EQ(mulDiv(-5, 3, 2), -8);
    const std::pair<std::int32_t, std::int32_t> fonts[] = {{96, -11},  {95, -11},  {103, -11},
                                                           {94, -11},  {104, -12}, {120, -14},
                                                           {144, -17}, {192, -22}};
    for (const auto& [density, height] : fonts) {
        EXPECT_EQ(scaledFontHeight(-11, 96, density), height) << density;
    }
    EXPECT_EQ(textHeightOfZero(-11), 13);
    EXPECT_EQ(textHeightOfZero(-14), 16);
    EXPECT_EQ(scaleBox({8, 56, 41, 41}, 16, 13), (game::Box{10, 69, 50, 50}));
    EXPECT_EQ(scaleBox({256, 80, 41, 41}, 16, 13), (game::Box{315, 98, 51, 51}));
    EXPECT_EQ(scaleBox({8, 56, 41, 41}, 13, 13), (game::Box{8, 56, 41, 41}));
    // Far edges beyond 32 bits are computed in 64 and stored clamped.
    EXPECT_EQ(scaleBox({2147483600, 0, 41, 1}, 13, 13).Left, 2147483600);
}

} // namespace
} // namespace components
