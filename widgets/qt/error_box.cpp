/*
 * Shows a critical message box and runs its own event loop until it closes.
 */
#include "error_box.h"

#include <QMessageBox>

namespace widgets::qt {

void showErrorBox(QWidget* parent, const QString& caption, const QString& message) {
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace widgets::qt
