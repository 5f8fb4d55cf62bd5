/*
 * Exercises the start of the program, from reading the stored layout to a form ready to show, and
 * the ways it can fail. Tests that call Build directly see a failure as a LayoutError, while those
 * that go through the application's CreateForm get a false result and a message box. Damaged input
 * is made from the real layout or picture data by small edits, so each failure has one known
 * cause. All forms share the test program's single application.
 */
#include "shown_form.h"

#include "components/stored_layout.h"
#include "sprites/stored_pictures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <vector>

namespace widgets::qt::testing {
namespace {

using components::LayoutError;
using components::storedLayoutText;
using components::TForm1;

// A main window that notes what it sees while it is being built.
class ProbeForm : public TForm1 {
public:
    using TForm1::TForm1;
    // Static, so that CreateForm can be given the variable itself and layoutRead can compare it
    // with the form under construction.
    static ProbeForm* global;
    // Both flags start at the value the test rejects, so a build that never calls layoutRead fails
    // as well.
    bool globalSetBeforeLayoutRead = false;
    bool visibleWhenLayoutRead = true;

protected:
    // The base version runs first, so the flags describe the form after its own work at this step.
    void layoutRead() override {
        TForm1::layoutRead();
        globalSetBeforeLayoutRead = global == this;
        visibleWhenLayoutRead = nativeWindow().visible();
    }
};
ProbeForm* ProbeForm::global = nullptr;

// Guards the order of the start: the global is valid before the layout is read; the start
// state is set once the layout has been read, before the window is shown; no timer runs.
TEST(Startup, CreatingTheFormBuildsItInOrderBeforeItIsShown) {
    // ASSERT, because the next line dereferences the pointer that CreateForm fills in.
    ASSERT_TRUE(application().CreateForm(ProbeForm::global));
    ProbeForm& form = *ProbeForm::global;
    EXPECT_TRUE(form.globalSetBeforeLayoutRead);
    EXPECT_FALSE(form.visibleWhenLayoutRead);
    EXPECT_FALSE(form.nativeWindow().visible());
    EXPECT_EQ(application().timerPool().inUse(), 0);
    const game::PlayfieldState state = form.playfield.state();
    // Only the first sprite in stored order starts visible.
    for (std::size_t i = 0; i < state.sprites.size(); ++i) {
        EXPECT_EQ(state.sprites[i].Visible, i == 0) << game::kStoredSprites[i].text;
    }
    EXPECT_EQ(form.playfield.tan1.bounds(), (game::Box{8, 56, 41, 41}));
    // The window's Top once the layout has been read, before any system window exists.
    EXPECT_EQ(form.Top(), 117);
}

// Guards the density scaling: boxes follow the measured height of "0"; distances do not.
TEST(Startup, BoxesScaleWithTheScreenDensity) {
    struct Case {
        std::int32_t pixelsPerInch;
        game::Box tan1;
        game::Box tan4;
    };
    // The 120 row fits a scale of 16/13, 13 being the layout's TextHeight, with edges scaled and
    // rounded rather than sizes. For tan1, Left 8 gives 9.8, so 10, and the right edge 49 gives
    // 60.3, so 60: width 50. For tan4, 256 gives 315 and 297 gives 365.5, so 366: width 51. At 103
    // the boxes are the same as at 96.
    const Case cases[] = {
        {96, {8, 56, 41, 41}, {256, 80, 41, 41}},
        {103, {8, 56, 41, 41}, {256, 80, 41, 41}},
        {120, {10, 69, 50, 50}, {315, 98, 51, 51}},
    };
    for (const auto& c : cases) {
        TForm1 form(application());
        form.Build(storedLayoutText(), c.pixelsPerInch);
        EXPECT_EQ(form.playfield.tan1.bounds(), c.tan1) << c.pixelsPerInch;
        EXPECT_EQ(form.playfield.tan4.bounds(), c.tan4) << c.pixelsPerInch;
        // One step stays 8 pixels at every density: at 120, Left goes from 10 to 18, although the
        // box itself has grown.
        form.playfield.FormKeyPress('d');
        EXPECT_EQ(form.playfield.tan1.Left(), c.tan1.Left + 8) << c.pixelsPerInch;
    }
}

// Changes the first match only, so a caller includes enough neighbouring lines to pick the right
// block. Text that is not found records a failure, since the row would otherwise test an undamaged
// layout; EXPECT is used because ASSERT cannot return from a function with a result.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string result(text);
    const auto at = result.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        result.replace(at, from.size(), to);
    }
    return result;
}

// Guards every way the stored layout can be damaged: each stops the start with its line and why.
TEST(Startup, ADamagedLayoutStopsTheStartWithItsLineAndReason) {
    const std::string_view layout = storedLayoutText();
    struct Case {
        std::string text;
        const char* message;
    };
    // Each message is a fragment that the error must contain, so rows name a line number only
    // where they check it. The row that cuts the text at "[timer Tdole]" also drops everything
    // after it, and the empty text covers a layout with no settings at all.
    const std::vector<Case> cases{
        {replaced(layout, "OnKeyPress = FormKeyPress", "OnKeyPress = FormKeyPressed"),
         "line 20: the form has no key handler \"FormKeyPressed\""},
        {replaced(layout, "OnTimer = TgoreTimer", "OnTimer = TgoreTick"),
         "the form has no handler \"TgoreTick\""},
        {replaced(layout, "Top = 56\nWidth = 41\nHeight = 41\nPicture = tan1",
                  "Top = 56x\nWidth = 41\nHeight = 41\nPicture = tan1"),
         "line 26: Top must be a 32-bit integer, not \"56x\""},
        {replaced(layout, "Picture = tan3", "Picture = tan9"), "no stored picture named \"tan9\""},
        {replaced(layout, "[image bu2]", "[image bu9]"), "TForm1 has no picture box named \"bu9\""},
        {replaced(layout, "[image bu2]", "[picture bu2]"), "\"picture\" is not a kind of child"},
        {replaced(layout, "[timer Tdole]", "[timer Tdole"), "must end with \"]\""},
        {replaced(layout, "Enabled = false\nInterval = 1\nOnTimer = TlevoTimer",
                  "Enabled = no\nInterval = 1\nOnTimer = TlevoTimer"),
         "Enabled must be true or false, not \"no\""},
        {replaced(layout, "WindowState = wsMaximized", "WindowState maximized"),
         "expected \"name = value\""},
        {replaced(layout, "Color = clActiveBorder", "Color = clHotPink"), "Color \"clHotPink\""},
        {replaced(layout, "TextHeight = 13", "TextHeight = 0"), "TextHeight must lie between 1"},
        {replaced(layout, "Interval = 1\nOnTimer = TdoleTimer",
                  "Interval = 0\nOnTimer = TdoleTimer"),
         "Interval must be at least 1 ms"},
        {replaced(layout, "[image tan2]", "[image tan3]"), "picture box \"tan3\" appears twice"},
        {std::string(layout.substr(0, layout.find("[timer Tdole]"))),
         "the layout has no timer \"Tdole\""},
        {"", "the layout must begin with the window's settings"},
    };
    for (const auto& c : cases) {
        // A new form for each row keeps a build that stopped halfway from affecting the next one.
        TForm1 form(application());
        try {
            form.Build(c.text, 96);
            ADD_FAILURE() << "accepted a layout that should say: " << c.message;
        } catch (const LayoutError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "said: " << error.what() << "\nexpected: " << c.message;
            // rfind with position 0 can match only at the start, so this checks the message's
            // prefix.
            EXPECT_EQ(std::string(error.what()).rfind("stored layout", 0), 0u) << error.what();
        }
    }
}

// Guards a damaged stored picture: the start stops with a message naming the picture.
TEST(Startup, ADamagedPictureStopsTheStartNamingIt) {
    TForm1 form(application());
    // Declared outside the lambda because the returned span points into it and must stay valid
    // after the lambda returns.
    std::vector<std::uint8_t> damaged;
    form.pictureSource =
        [&damaged](std::string_view name) -> std::optional<std::span<const std::uint8_t>> {
        const auto block = sprites::storedPicture(name);
        if (name != "bu3") {
            return block;
        }
        // Needs the real block of bu3 to exist and to hold at least 100 bytes.
        damaged.assign(block->begin(), block->begin() + 100); // cut inside the pixel rows
        return std::span<const std::uint8_t>(damaged);
    };
    try {
        form.Build(storedLayoutText(), 96);
        ADD_FAILURE() << "accepted a damaged picture";
    } catch (const LayoutError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("bu3"), std::string::npos) << message;
        EXPECT_NE(message.find("line "), std::string::npos) << message;
    }
}

// Guards the error box of a failed start: shown with the title, and the start reports failure.
TEST(Startup, AFailedCreationShowsTheErrorBox) {
    struct BrokenForm : TForm1 {
        using TForm1::TForm1;
        // Hides the base's Build, so that creation through CreateForm reads this text instead of
        // the stored layout. The bad value stands on the second line, which is the line number
        // expected in the message below.
        void Build() { TForm1::Build("[window TForm1]\nLeft = x\n", 96); }
    };
    QString caption;
    QString text;
    // Queued before CreateForm because the modal box blocks that call: the lambda runs in the
    // box's own event loop and must click OK for the call to return. The texts are copied before
    // the click, while the box is still open.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    BrokenForm* broken = nullptr;
    EXPECT_FALSE(application().CreateForm(broken));
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(caption, "tank");
    EXPECT_EQ(text, "stored layout, line 2: Left must be a 32-bit integer, not \"x\"");
}

} // namespace
} // namespace widgets::qt::testing
