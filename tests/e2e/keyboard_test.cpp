#include "play_through.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

using Keyboard = PlayThrough;

// Guards the keys that give the game no character: Tab (alone or with Shift), Alt with a letter,
// the arrows and a function key neither move the tank nor reach the key handler. The "x" after
// them shows when they have all been dealt with. In a browser F1 is the browser's help, which
// opens a window of its own, so the page is given F2.
TEST_F(Keyboard, KeysWithoutACharacterChangeNothing) {
    ASSERT_TRUE(startTank());
    const int functionKey = inBrowser() ? XK_F2 : XK_F1;
    desktop().tap(XK_Tab);
    desktop().press(XK_Shift_L);
    desktop().tap(XK_Tab);
    desktop().release(XK_Shift_L);
    desktop().press(XK_Alt_L);
    desktop().tap(XK_w);
    desktop().release(XK_Alt_L);
    for (int key : {XK_Left, XK_Right, XK_Up, XK_Down, functionKey}) {
        desktop().tap(static_cast<KeySymbol>(key));
    }
    desktop().tap(XK_x);
    ASSERT_TRUE(waitForKeyCount(1));
    EXPECT_EQ(tracedKeys(), std::vector<int>{'x'});
    EXPECT_TRUE(waitForOnly({tank(Facing::up, 8, 56)}));
}

// Guards case: with Caps Lock on, the W key gives "W", which the game treats as any other key.
TEST_F(Keyboard, CapitalWWithCapsLockChangesNothingVisible) {
    ASSERT_TRUE(startTank());
    desktop().tap(XK_Caps_Lock);
    ASSERT_TRUE(desktop().capsLockOn());
    desktop().tap(XK_w);
    desktop().tap(XK_Caps_Lock);
    ASSERT_TRUE(waitForKeyCount(1));
    EXPECT_EQ(tracedKeys(), std::vector<int>{'W'});
    EXPECT_TRUE(waitForOnly({tank(Facing::up, 8, 56)}));
}

// Guards the held key: every repetition is a key of its own, and each moves the tank 4 pixels.
TEST_F(Keyboard, HeldWMovesTheTankOncePerRepetition) {
    ASSERT_TRUE(startTank());
    // Room above for however many repetitions a busy machine lets through before the release.
    ASSERT_TRUE(type("s" + std::string(30, 's') + "w"));
    ASSERT_TRUE(waitForOnly({tank(Facing::up, 8, 180)}));
    const std::size_t before = tracedKeys().size();
    desktop().press(XK_w);
    const auto repeated = waitForKeyCount(before + 6); // the first press and five repetitions
    desktop().release(XK_w);
    ASSERT_TRUE(repeated);
    desktop().tap(XK_x); // handled after every repetition that was still on its way
    ASSERT_TRUE(pollUntil(
        [&] {
            const auto keys = tracedKeys();
            return !keys.empty() && keys.back() == 'x';
        },
        kPatience));
    const auto keys = tracedKeys();
    const std::vector<int> held(keys.begin() + static_cast<std::ptrdiff_t>(before), keys.end() - 1);
    ASSERT_EQ(held, std::vector<int>(held.size(), 'w')) << tracedKeysText();
    const int moves = static_cast<int>(held.size());
    EXPECT_TRUE(waitForOnly({tank(Facing::up, 8, 180 - 4 * moves)}))
        << "after " << moves << " handled presses of w";
}

} // namespace
} // namespace e2e
