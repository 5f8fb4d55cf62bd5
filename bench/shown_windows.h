#pragma once

#include "bare_window.h"
#include "paint_counter.h"

#include "components/tform1.h"
#include "widgets/qt/qt_window.h"

#include <memory>

namespace bench {

// The game's main window, built from its stored layout, and the bare window, both shown
// maximized on the offscreen screen, each with a counter of what it repaints.
class ShownWindows {
public:
    explicit ShownWindows(components::TApplication& application);
    ~ShownWindows();

    components::TForm1& form() { return *form_; }
    widgets::qt::QtWindow& window() {
        return static_cast<widgets::qt::QtWindow&>(form_->nativeWindow());
    }
    game::Playfield& playfield() { return form_->playfield; }
    BareWindow& bare() { return *bare_; }
    PaintCounter& formPaints() { return formPaints_; }
    PaintCounter& barePaints() { return barePaints_; }

    // Delivers pending repaints and other posted events, as the event loop does between ticks.
    static void settle();

private:
    std::unique_ptr<components::TForm1> form_;
    std::unique_ptr<BareWindow> bare_;
    PaintCounter formPaints_;
    PaintCounter barePaints_;
};

} // namespace bench
