#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

namespace components {

// A debug hook for tests that drive the real program: with TANK_TRACE naming a file (or "-" for
// standard output), every handler call is written there as one line ("create", "key 119",
// "tick Tgore"), flushed at once so that a test can count what was handled. Off, it costs one
// branch.
class Trace {
public:
    static Trace fromEnvironment();

    bool enabled() const { return file_ != nullptr; }
    void line(std::string_view what, int value = -1);

private:
    struct Closer {
        void operator()(std::FILE* file) const {
            if (file != stdout) {
                std::fclose(file);
            }
        }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

} // namespace components
