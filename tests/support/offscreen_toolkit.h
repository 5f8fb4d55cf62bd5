#pragma once

#include "widgets/qt/qt_widget_set.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace widgets::qt::testing {

// Qt's offscreen platform, for running the window without a display, with a runtime folder of
// its own (Qt warns without one). Called once, before the application object.
inline void prepareOffscreenToolkit(const char* runtimeFolder) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString runtime = QDir::temp().filePath(QString::fromLatin1(runtimeFolder));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    QtWidgetSet::prepareToolkit();
}

} // namespace widgets::qt::testing
