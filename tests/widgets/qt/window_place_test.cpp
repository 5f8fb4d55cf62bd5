#include "widgets/qt/window_place.h"

#include <gtest/gtest.h>

namespace widgets::qt {
namespace {

// Guards the window's Left and Top on Wayland: Qt reports a made-up place there (its own
// decoration's margins), which would hold back or let go a shot up by accident.
TEST(WindowPlace, KeptByTheCompositorOnlyOnWayland) {
    const struct {
        const char* platform;
        bool known;
    } cases[] = {
        {"xcb", true},      {"offscreen", true},    {"minimal", true},
        {"wayland", false}, {"wayland-egl", false}, {"wayland-brcm", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framePlacementOf(QString::fromLatin1(c.platform)),
                  c.known ? FramePlacement::onScreen : FramePlacement::keptByCompositor)
            << c.platform;
    }
}

} // namespace
} // namespace widgets::qt
