#include "qt_widget_set.h"

#include "application_icon.h"
#include "error_box.h"
#include "picture_image.h"
#include "platform_choice.h"
#include "qt_window.h"

#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace widgets::qt {

std::optional<std::string> QtWidgetSet::prepareDisplay() {
    return qt::prepareDisplay(DisplayEnvironment::fromProcess());
}

void QtWidgetSet::prepareToolkit() {
    // Qt's own scaling would draw a picture pixel over several screen pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

QtWidgetSet::QtWidgetSet(int& argc, char** argv) : qt_(argc, argv) {
    QApplication::setWindowIcon(applicationIcon());
    // The launcher's request to start minimized, in the X toolkits' traditional form.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-iconic") == 0) {
            startMinimized_ = true;
        }
    }
    qt_.installNativeEventFilter(&mainWindowClose_);
}

QtWidgetSet::~QtWidgetSet() {
    qt_.removeNativeEventFilter(&mainWindowClose_);
}

void QtWidgetSet::setApplicationTitle(const std::string& title) {
    // The title names the application to the desktop: the window class that docks match.
    QApplication::setApplicationName(QString::fromStdString(title));
}

std::int32_t QtWidgetSet::screenPixelsPerInch() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 96;
    }
    return static_cast<std::int32_t>(
        std::clamp(std::lround(screen->logicalDotsPerInchY()), 1L, 10000L));
}

components::Colour QtWidgetSet::systemColour(components::SystemColour colour) const {
    switch (colour) {
    case components::SystemColour::activeBorder:
        break;
    }
    // The desktop's window colour stands in for the active window border's colour, which X11
    // desktops do not have.
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    return {static_cast<std::uint8_t>(window.red()), static_cast<std::uint8_t>(window.green()),
            static_cast<std::uint8_t>(window.blue())};
}

std::unique_ptr<components::NativeWindow>
QtWidgetSet::createWindow(components::WindowEvents& events) {
    return std::make_unique<QtWindow>(events);
}

std::unique_ptr<components::NativePicture>
QtWidgetSet::makePicture(const sprites::Picture& picture) {
    return std::make_unique<QtPicture>(picture);
}

std::unique_ptr<components::SystemTimer> QtWidgetSet::startTimer(std::int32_t periodMs,
                                                                 components::TimerClient& client) {
    return timers_.start(periodMs, client);
}

void QtWidgetSet::showErrorBox(components::NativeWindow* owner, const std::string& caption,
                               const std::string& message) {
    QWidget* parent = QApplication::activeWindow();
    if (parent == nullptr && owner != nullptr) {
        parent = static_cast<QtWindow*>(owner);
    }
    qt::showErrorBox(parent, QString::fromStdString(caption), QString::fromStdString(message));
}

bool QtWidgetSet::runMessageLoop() {
    QApplication::exec();
    return true;
}

void QtWidgetSet::quit() {
    QCoreApplication::quit();
}

} // namespace widgets::qt
