/*
 * Starts the server as a child process and blocks until it reports its port over a pipe, so url()
 * has the real port once the constructor returns.
 */
#include "web_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#ifndef TANK_E2E_WEB_SERVER
#error "TANK_E2E_WEB_SERVER must name the play-throughs' web server"
#endif

namespace e2e {

using namespace std::chrono_literals;

WebServer::WebServer(const std::filesystem::path& site, const std::filesystem::path& trace,
                     const std::filesystem::path& log) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // It writes the port it listens on to the pipe, as Xvfb writes its display.
    process_ = ChildProcess({findProgram("python3"), TANK_E2E_WEB_SERVER, site.string(),
                             trace.string(), std::to_string(fds[1])},
                            environmentWith({}), log, fds[1]);
    // With this copy of the write end closed, the pipe reaches end of file if the server dies
    // before reporting.
    close(fds[1]);
    try {
        // A line that is not a number makes stoi throw, which takes the same cleanup path as a
        // failed read.
        port_ = std::stoi(readLine(
            fds[0], 30s, "the web server did not report its port (see " + log.string() + ")"));
    } catch (...) {
        close(fds[0]);
        process_.stop();
        throw;
    }
    close(fds[0]);
}

std::string WebServer::url(const std::string& path) const {
    // The slash is added here: "a.html" gives "/a.html", but "/a.html" would give "//a.html".
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

} // namespace e2e
