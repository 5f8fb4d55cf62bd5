/*
 * Watches native xcb events for a close request while a modal widget is active and passes it to
 * the QtWindow with the matching window id. Returning true takes the event away from Qt; false
 * leaves it to Qt's usual handling.
 */
#include "main_window_close.h"

#include "qt_window.h"

#include <QApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace widgets::qt {

bool MainWindowClose::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qintptr* /*result*/) {
    // Only while a modal box blocks the window; otherwise Qt delivers the close itself.
    if (eventType != "xcb_generic_event_t" || QApplication::activeModalWidget() == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 0xA1 becomes 33,
    // XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    if (request->format != 32 || request->data.data32[0] != deleteWindowAtom()) {
        return false;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<QtWindow*>(widget);
        // internalWinId, unlike winId, does not create a native window; it is 0 while there is
        // none.
        if (window != nullptr && window->internalWinId() != 0 &&
            request->window == static_cast<xcb_window_t>(window->internalWinId())) {
            // Closing the main window ends every loop, the error box's included.
            window->closeRequested();
            return true;
        }
    }
    return false;
}

std::uint32_t MainWindowClose::deleteWindowAtom() {
    if (deleteWindow_ != 0) {
        return deleteWindow_;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return 0;
    }
    xcb_connection_t* connection = x11->connection();
    constexpr char kName[] = "WM_DELETE_WINDOW";
    // The 1 asks only for an atom that already exists. Otherwise the reply holds 0, which does not
    // count as cached, so the next request asks again.
    const auto cookie = xcb_intern_atom(connection, 1, sizeof kName - 1, kName);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    deleteWindow_ = reply ? reply->atom : 0;
    return deleteWindow_;
}

} // namespace widgets::qt
