#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// One process as /proc/<pid>/stat gives it: its state letter, its parent and its group.
struct ProcessStatus {
    pid_t pid;
    char state;
    pid_t parent;
    pid_t group;
};

// Every process there is now.
std::vector<ProcessStatus> runningProcesses();

// A program the harness started, ended by its own process id and never by name. It also dies
// with the test process, so that nothing is left running after a crash or a time-out.
class ChildProcess {
public:
    ChildProcess() = default;
    // Starts argv[0] (a path) with exactly the given environment, output to the log file.
    // keepFd stays open in the child (for Xvfb's -displayfd).
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::filesystem::path& log, int keepFd = -1);
    ~ChildProcess();

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code once the program has ended of its own, or -signal when a signal ended it.
    std::optional<int> exitCode();
    bool waitForExit(std::chrono::milliseconds limit);
    // SIGTERM, then SIGKILL if it has not gone within a few seconds.
    void stop();
    // The same, then the same for what it started and left in its process group (a browser's
    // helper processes), by the group's id.
    void stopWithItsGroup();

private:
    void reap(int status);

    pid_t pid_ = -1;
    pid_t group_ = -1; // its own, made when it started
    std::optional<int> exitCode_;
};

// Reads one line (without its newline) from the file descriptor, within the limit; throws with
// the message given when none comes.
std::string readLine(int fd, std::chrono::milliseconds limit, const std::string& failure);

// The path of an installed program, found on PATH; throws when it is not installed.
std::string findProgram(const std::string& name);

// The environment of this process with some variables replaced or removed (empty value).
std::vector<std::string>
environmentWith(const std::vector<std::pair<std::string, std::string>>& changes);

} // namespace e2e
