#include "tapplication.h"

#include "application_icon.h"
#include "application_title.h"
#include "error_box.h"
#include "tform.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace window {

namespace {

// Generous for four shell timers, and small enough that running out stays a real path.
constexpr int kSystemTimers = 16;

QString titleFor(int argc, char** argv) {
    return QString::fromStdString(applicationTitle(argc > 0 && argv[0] != nullptr ? argv[0] : ""));
}

} // namespace

void TApplication::prepareToolkit() {
    // Qt's own scaling would draw a picture pixel over several screen pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

TApplication::TApplication(int& argc, char** argv)
    : qt_(argc, argv), title_(titleFor(argc, argv)), timers_(kSystemTimers),
      trace_(Trace::fromEnvironment()) {
    // The title names the application to the desktop: the window class that docks match.
    QApplication::setApplicationName(title_);
    icon_ = applicationIcon();
    QApplication::setWindowIcon(icon_);
    // The launcher's request to start minimized, in the X toolkits' traditional form.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-iconic") == 0) {
            startMinimized_ = true;
        }
    }
    // Test hook: TANK_TEST_TIMER_POOL=<n> leaves n system timers, so that a test can make the
    // real program run out of them.
    if (const char* pool = std::getenv("TANK_TEST_TIMER_POOL"); pool != nullptr) {
        timers_.setCapacity(std::atoi(pool));
    }
    qt_.installNativeEventFilter(&mainWindowClose_);
}

TApplication::~TApplication() {
    otherForms_.clear();
    mainForm_.reset();
}

int TApplication::Run() {
    if (mainForm_) {
        mainForm_->showAsStored(startMinimized_);
        QApplication::exec();
    }
    // Marks the end of the loop, so that a test can see that no handler ran after it.
    trace_.line("end");
    // No tick may follow the loop: the window goes, and its timers with it, before anything else.
    otherForms_.clear();
    mainForm_.reset();
    return 0;
}

void TApplication::ShowException(const QString& message) {
    trace_.line("error " + message.toStdString());
    QWidget* parent = QApplication::activeWindow();
    showErrorBox(parent != nullptr ? parent : mainForm_.get(), title_, message);
}

bool TApplication::adopt(std::unique_ptr<TForm> form, const std::function<void()>& build) {
    try {
        build();
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
        return false;
    }
    if (!mainForm_) {
        mainForm_ = std::move(form);
    } else {
        otherForms_.push_back(std::move(form));
    }
    return true;
}

} // namespace window
