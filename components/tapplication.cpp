#include "tapplication.h"

#include "application_title.h"
#include "tform.h"

#include <cstdlib>

namespace components {

namespace {

// Generous for four shell timers, and small enough that running out stays a real path.
constexpr int kSystemTimers = 16;

} // namespace

TApplication::TApplication(WidgetSet& widgets, std::string_view programPath)
    : widgets_(&widgets), title_(applicationTitle(programPath)), timers_(kSystemTimers),
      trace_(Trace::fromEnvironment()) {
    widgets.setApplicationTitle(title_);
    // Test hook: TANK_TEST_TIMER_POOL=<n> leaves n system timers, so that a test can make the
    // real program run out of them.
    if (const char* pool = std::getenv("TANK_TEST_TIMER_POOL"); pool != nullptr) {
        timers_.setCapacity(std::atoi(pool));
    }
}

TApplication::~TApplication() {
    otherForms_.clear();
    mainForm_.reset();
}

int TApplication::Run() {
    if (mainForm_) {
        mainForm_->Show(widgets_->launcherAsksMinimized());
        if (!widgets_->runMessageLoop()) {
            // The platform's loop goes on without us (a browser): the window and its timers stay
            // until the page goes.
            return 0;
        }
    }
    // Marks the end of the loop, so that a test can see that no handler ran after it.
    trace_.line("end");
    // No tick may follow the loop: the window goes, and its timers with it, before anything else.
    otherForms_.clear();
    mainForm_.reset();
    return 0;
}

void TApplication::Terminate() {
    widgets_->quit();
}

void TApplication::ShowException(const std::string& message) {
    trace_.line("error " + message);
    widgets_->showErrorBox(mainForm_ ? &mainForm_->nativeWindow() : nullptr, title_, message);
}

bool TApplication::adopt(const std::function<std::unique_ptr<TForm>()>& create) {
    std::unique_ptr<TForm> form;
    try {
        form = create();
    } catch (const std::exception& error) {
        ShowException(error.what());
        return false;
    }
    if (!mainForm_) {
        mainForm_ = std::move(form);
    } else {
        otherForms_.push_back(std::move(form));
    }
    return true;
}

} // namespace components
