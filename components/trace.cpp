#include "trace.h"

#include <cstdlib>

namespace components {

Trace Trace::fromEnvironment() {
    Trace trace;
    if (const char* path = std::getenv("TANK_TRACE"); path != nullptr && *path != '\0') {
        trace.file_.reset(std::fopen(path, "a"));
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
