#include "play_through.h"

#include <string>

namespace e2e {
namespace {

// A screen of another density: where the tank starts, its boxes scaled as on the desktops, and
// where a step up takes it (steps are not scaled).
struct DensityCase {
    const char* name;
    double density;
    Found start;
    Found afterW;
};

void PrintTo(const DensityCase& c, std::ostream* out) {
    *out << c.density << " x 96 pixels per inch";
}

std::string densityName(const ::testing::TestParamInfo<DensityCase>& info) {
    return info.param.name;
}

class DensityStart : public PlayThrough, public ::testing::WithParamInterface<DensityCase> {};

// Guards the page on a denser screen: the layout is scaled by the measured height of "0" as on
// the desktops (tan1's box 8, 56 becomes 10, 69 at 120 pixels per inch), the pictures keep their
// pixels exactly (one canvas pixel per device pixel, nothing smoothed) and a key still moves the
// tank 4 pixels.
TEST_P(DensityStart, ScalesTheLayoutAndNotThePictures) {
    const DensityCase& c = GetParam();
    if (!inBrowser()) {
        GTEST_SKIP() << "only a browser is told the density by the harness";
    }
    if (const char* why = whyNoDensity(c.density)) {
        GTEST_SKIP() << why;
    }
    setDensity(c.density);
    ASSERT_TRUE(startTank());
    EXPECT_TRUE(waitForOnly({c.start}));
    ASSERT_TRUE(type("w"));
    EXPECT_TRUE(waitForOnly({c.afterW}));
}

INSTANTIATE_TEST_SUITE_P(Screens, DensityStart,
                         ::testing::Values(DensityCase{"at_1_25", 1.25, tank(Facing::up, 10, 69),
                                                       tank(Facing::up, 10, 65)},
                                           DensityCase{"at_2", 2, tank(Facing::up, 16, 112),
                                                       tank(Facing::up, 16, 108)}),
                         densityName);

} // namespace
} // namespace e2e
