#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace widgets::qt {

// Qt drops the window manager's request to close a window that a modal box blocks. Closing the
// main window must still end the program while the error box is open, so the request is taken
// here, before Qt drops it, and handed to the window it was meant for.
class MainWindowClose final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t deleteWindowAtom();

    std::uint32_t deleteWindow_ = 0;
};

} // namespace widgets::qt
