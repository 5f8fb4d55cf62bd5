#pragma once

#include "test_application.h"

#include "components/tapplication.h"
#include "components/tform1.h"
#include "widgets/qt/qt_window.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace widgets::qt::testing {

// A main window built from the stored layout and shown maximized on the offscreen screen, with
// what it shows read back from its real backing store.
class ShownForm {
public:
    ShownForm();
    ~ShownForm();

    components::TForm1& form() { return *form_; }
    QtWindow& window() { return static_cast<QtWindow&>(form_->nativeWindow()); }
    // The picture of the sprite at this place in the stacking order, as the window draws it.
    const QImage& picture(std::size_t index) const;
    game::Playfield& playfield() { return form_->playfield; }

    // Delivers pending repaints and other posted events.
    void settle();
    void type(std::string_view keys);
    void tick(game::Direction shell);

    // The client area as the screen shows it, and as the current state says it must look.
    QImage shown();
    QImage expected();
    // Whether the screen shows what the state says, naming the first wrong pixel if not.
    ::testing::AssertionResult looksRight();

private:
    std::unique_ptr<components::TForm1> form_;
};

} // namespace widgets::qt::testing
