#include "components/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace components::testing {
namespace {

// Null removes the variable. Windows has no setenv, and its _putenv_s removes a variable set to
// "" too, so there the empty case is the unset one again.
void setTraceVariable(const char* value) {
#ifdef _WIN32
    ASSERT_EQ(_putenv_s("TANK_TRACE", value != nullptr ? value : ""), 0);
#else
    ASSERT_EQ(value != nullptr ? setenv("TANK_TRACE", value, 1) : unsetenv("TANK_TRACE"), 0);
#endif
}

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Guards where the trace goes: nowhere unless asked, appended to the file named, or to standard
// output for "-" (a page has no files, and hands its output on).
TEST(Trace, GoesWhereTheEnvironmentSays) {
    setTraceVariable(nullptr);
    EXPECT_FALSE(Trace::fromEnvironment().enabled());
    setTraceVariable("");
    EXPECT_FALSE(Trace::fromEnvironment().enabled());

    const auto path =
        std::filesystem::temp_directory_path() /
        ("tank-trace-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove(path);
    setTraceVariable(path.string().c_str());
    {
        Trace trace = Trace::fromEnvironment();
        ASSERT_TRUE(trace.enabled());
        trace.line("create");
        trace.line("key", 119);
        EXPECT_EQ(contentsOf(path), "create\nkey 119\n") << "each line is flushed at once";
    }
    std::filesystem::remove(path);

    // Standard output, not a file named "-" in the current folder; and it stays open after the
    // trace has gone.
    setTraceVariable("-");
    std::filesystem::remove("-");
    {
        Trace trace = Trace::fromEnvironment();
        ASSERT_TRUE(trace.enabled());
        trace.line("tick Tgore");
    }
    EXPECT_FALSE(std::filesystem::exists("-"));
    EXPECT_GE(std::fputs("", stdout), 0);
    EXPECT_EQ(std::ferror(stdout), 0);
    setTraceVariable(nullptr);
}

} // namespace
} // namespace components::testing
