// Guards building the window from a damaged layout: no crash, no error but LayoutError, no
// system timer lost.
// Builds the real main window from an arbitrary stored layout on Qt's offscreen platform, at
// an arbitrary screen density. The first two bytes choose the density (1 to 10,000 pixels per
// inch, the range the window accepts from the screen); the rest is the layout. A build must
// succeed or stop with a LayoutError, and whichever it does, no system timer may stay taken
// once the window is gone: a lost one would starve the game's shells later.

#include "components/stored_layout.h"
#include "components/tapplication.h"
#include "components/tform1.h"
#include "tests/support/offscreen_toolkit.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

components::TApplication* application = nullptr;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    widgets::qt::testing::prepareOffscreenToolkit("tank-form-build-fuzzer-runtime");
    static char programName[] = "tank";
    static int qtArgc = 1;
    static char* qtArgv[] = {programName, nullptr};
    // Live as long as the process: the toolkit cannot be made twice.
    static auto* toolkit = new widgets::qt::QtWidgetSet(qtArgc, qtArgv);
    application = new components::TApplication(*toolkit, programName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const auto pixelsPerInch = static_cast<std::int32_t>(1 + ((data[0] << 8) | data[1]) % 10000);
    const std::string_view layout(reinterpret_cast<const char*>(data + 2), size - 2);
    components::TimerPool& pool = application->timerPool();

    auto form = std::make_unique<components::TForm1>(*application);
    try {
        form->Build(layout, pixelsPerInch);
    } catch (const components::LayoutError&) {
        form.reset();
        if (pool.inUse() != 0) {
            fail("a refused layout left system timers taken");
        }
        return 0;
    }
    if (form->images().size() != game::kStoredSprites.size()) {
        fail("a built window does not have its eight picture boxes");
    }
    int running = 0;
    for (const game::Direction shell : game::kDirections) {
        const bool on = form->playfield.timer(shell).Enabled();
        if (on != form->timer(shell).Enabled()) {
            fail("a shell timer's switch differs from the system timer behind it");
        }
        running += on ? 1 : 0;
    }
    if (pool.inUse() != running) {
        fail("the system timers taken differ from the shell timers that run");
    }
    form.reset();
    if (pool.inUse() != 0) {
        fail("a destroyed window left system timers taken");
    }
    return 0;
}
