#include "started_form.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace components::testing {

StartedForm::StartedForm(std::int32_t pixelsPerInch) : application(widgets, "/usr/games/TANK.EXE") {
    widgets.pixelsPerInch = pixelsPerInch;
    if (!application.CreateForm(Form1)) {
        throw std::runtime_error("the stored layout could not be read");
    }
}

StartedForm::~StartedForm() {
    // The form goes with the application; the global must not outlive this test.
    Form1 = nullptr;
}

const NativePicture& StartedForm::pictureOf(game::SpriteName name) {
    const game::Sprite* sprite = &playfield().sprite(name);
    for (const TImage& image : form().images()) {
        if (image.sprite == sprite) {
            return *image.Picture;
        }
    }
    throw std::logic_error("no picture box for this sprite");
}

void StartedForm::tick() {
    EXPECT_EQ(widgets.tickRunningTimers(), 1u) << "one shell timer should be running";
}

void StartedForm::flyRightToTheEdge() {
    type("d ");
    const game::Sprite& shell = playfield().bu4;
    for (int ticks = 0; shell.Left() + 10 + shell.Width() <= window().clientSize().Width; ++ticks) {
        if (widgets.runningTimers() != 1 || ticks > 1000) {
            throw std::logic_error("the shell does not fly right");
        }
        widgets.tickRunningTimers();
    }
}

std::array<std::int32_t, 8> StartedForm::lefts() {
    std::array<std::int32_t, 8> result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = playfield().sprite(game::kStoredSprites[i].name).Left();
    }
    return result;
}

std::array<std::int32_t, 8> StartedForm::tops() {
    std::array<std::int32_t, 8> result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = playfield().sprite(game::kStoredSprites[i].name).Top();
    }
    return result;
}

} // namespace components::testing
