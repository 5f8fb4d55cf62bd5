#include "play_through.h"

#include <string>

namespace e2e {
namespace {

using PageWindow = PlayThrough;

// Guards the page's title: the application's title ("tank", from the program's file, as on the
// desktops), which the browser gives its window (Firefox adds its own name).
TEST_F(PageWindow, TitleIsTheApplicationTitle) {
    if (!inBrowser()) {
        GTEST_SKIP() << "a program's window has no title of its own";
    }
    ASSERT_TRUE(startTank());
    EXPECT_EQ(desktop().text(window(), "_NET_WM_NAME").value_or("(none)"),
              traitsOf(launcher().browser()).windowTitle);
}

} // namespace
} // namespace e2e
