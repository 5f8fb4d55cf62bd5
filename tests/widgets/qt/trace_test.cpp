#include "shown_form.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace widgets::qt::testing {
namespace {

using components::Trace;

// Guards the trace that tests of the real program count on: one line per handler call, written
// at once, and nothing at all without TANK_TRACE.
TEST(Trace, WritesOneLinePerHandledEvent) {
    QTemporaryDir folder;
    const QString path = folder.filePath("trace");
    qputenv("TANK_TRACE", path.toUtf8());
    Trace trace = Trace::fromEnvironment();
    qunsetenv("TANK_TRACE");
    ASSERT_TRUE(trace.enabled());
    trace.line("key", 255);
    trace.line("tick Tgore");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("key 255\ntick Tgore\n"));
    EXPECT_FALSE(Trace::fromEnvironment().enabled());
}

} // namespace
} // namespace widgets::qt::testing
