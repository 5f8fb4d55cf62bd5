#include "trace.h"

#include <cstdlib>
#include <string_view>

namespace components {

Trace Trace::fromEnvironment() {
    Trace trace;
    if (const char* path = std::getenv("TANK_TRACE"); path != nullptr && *path != '\0') {
        // "-" is standard output, for a program that has no files (a page, whose output the
        // page hands on).
        trace.file_.reset(std::string_view(path) == "-" ? stdout : std::fopen(path, "a"));
    }
    return trace;
}

void Trace::line(std::string_view what, int value) {
    if (!file_) {
        return;
    }
    if (value >= 0) {
        std::fprintf(file_.get(), "%.*s %d\n", static_cast<int>(what.size()), what.data(), value);
    } else {
        std::fprintf(file_.get(), "%.*s\n", static_cast<int>(what.size()), what.data());
    }
    std::fflush(file_.get());
}

} // namespace components
