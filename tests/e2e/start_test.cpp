#include "play_through.h"

namespace e2e {
namespace {

using StartState = PlayThrough;

// Guards the first picture: the tank facing up at its stored place, nothing else drawn, no shell.
TEST_F(StartState, ShowsTheUpFacingTankAloneAtItsStoredPlace) {
    ASSERT_TRUE(startTank());
    EXPECT_TRUE(waitForOnly({tank(Facing::up, 8, 56)}));
}

} // namespace
} // namespace e2e
