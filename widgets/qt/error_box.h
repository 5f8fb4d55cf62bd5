#pragma once

#include <QString>

class QWidget;

namespace widgets::qt {

// The application's error box: the message, the application's title as caption, a stop icon
// and one OK button. Modal; returns when the player has closed it.
void showErrorBox(QWidget* parent, const QString& caption, const QString& message);

} // namespace widgets::qt
