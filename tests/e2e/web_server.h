#pragma once

#include "child_process.h"

#include <filesystem>
#include <string>

namespace e2e {

// The page's site served on 127.0.0.1 at a free port, as any static web server would, by the
// harness's own small server (web-server, beside this file), which also appends the trace the
// page sends to the scenario's trace file.
class WebServer {
public:
    WebServer() = default;
    // Starts serving the folder; throws when the server does not come up.
    WebServer(const std::filesystem::path& site, const std::filesystem::path& trace,
              const std::filesystem::path& log);

    // The address of a file of the site: "http://127.0.0.1:<port>/" and the path given.
    std::string url(const std::string& path) const;
    void stop() { process_.stop(); }

private:
    ChildProcess process_;
    int port_ = 0;
};

} // namespace e2e
