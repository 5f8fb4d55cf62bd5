/*
 * Starts programs with fork and execve, follows them through waitpid and ends them by signal. A
 * started program's id stays in pid_ until reap() stores the exit code and clears it, while group_
 * outlives it so that helpers left in the process group can still be found and ended.
 * runningProcesses() reads /proc, and the group check relies on it. The free functions at the end
 * prepare a start: the program's path, its environment and the line it reports back.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace e2e {

namespace {

using namespace std::chrono_literals;

// execve wants an array of char pointers closed by a null one. The pointers borrow the strings'
// own buffers, so the vector passed in must outlive the list and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& s : strings) {
        list.push_back(s.data());
    }
    list.push_back(nullptr);
    return list;
}

// The processes of the group that have not ended: a member that ended but that its parent has
// not reaped yet is gone all the same.
bool groupHasLiveMembers(pid_t group) {
    for (const ProcessStatus& process : runningProcesses()) {
        if (process.group == group && process.state != 'Z' && process.state != 'X') {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<ProcessStatus> runningProcesses() {
    std::vector<ProcessStatus> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid pgrp ...: the name may hold spaces, the last ')' ends it.
        const auto close = line.rfind(')');
        // A process that ends between the listing and the reading leaves the line empty; it is
        // skipped here.
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 1));
        ProcessStatus process{static_cast<pid_t>(std::stol(name)), '?', 0, 0};
        rest >> process.state >> process.parent >> process.group;
        processes.push_back(process);
    }
    return processes;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& log, int keepFd) {
    // Everything the child needs is prepared before fork: after it, only exec-safe calls.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment;
    const std::vector<char*> argp = pointers(args);
    const std::vector<char*> envp = pointers(env);
    const std::string logPath = log.string();
    // Noted before the fork, so that the child can tell its real parent from the process that
    // adopts it later.
    const pid_t parent = getpid();
    // O_CLOEXEC closes this descriptor at the exec; the copies dup2 makes on stdout and stderr do
    // not carry the flag and stay open.
    const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd < 0) {
        throw std::runtime_error("cannot write " + logPath);
    }
    pid_ = fork();
    group_ = pid_;
    if (pid_ < 0) {
        close(logFd);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after the prctl call. If it died before,
        // the child already has another parent and leaves here.
        if (getppid() != parent) {
            _exit(127);
        }
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        if (keepFd >= 0) {
            // Clears the close-on-exec flag in the child alone; the parent's descriptor keeps it.
            fcntl(keepFd, F_SETFD, 0);
        }
        // Its own process group, so that a terminal's Ctrl+C reaches only the test.
        setpgid(0, 0);
        execve(argp[0], argp.data(), envp.data());
        // Reached only when execve failed. _exit skips the exit handlers and buffers copied from
        // the test process.
        _exit(127);
    }
    close(logFd);
}

ChildProcess::~ChildProcess() {
    stop();
}

// The source is left with -1 in both ids, so its destructor finds nothing to stop.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), group_(std::exchange(other.group_, -1)),
      exitCode_(std::move(other.exitCode_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The program held so far is ended first; overwriting its id would leave it running with
        // no owner.
        stop();
        pid_ = std::exchange(other.pid_, -1);
        group_ = std::exchange(other.group_, -1);
        exitCode_ = std::move(other.exitCode_);
    }
    return *this;
}

void ChildProcess::reap(int status) {
    // A program that returns 3 gives 3, one ended by SIGTERM (15) gives -15.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    // Once reaped, the number may be given to another process, so it must not be signalled again.
    // group_ is kept for stopWithItsGroup().
    pid_ = -1;
}

// Asks without blocking, and reaps the program when it has ended: this is how exitCode_ gets
// filled while polling.
bool ChildProcess::running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reap(status);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::exitCode() {
    // Called for its side effect of collecting an exit that has not been noticed yet.
    running();
    return exitCode_;
}

bool ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running()) {
        // The limit is tested after running(), so even a limit of zero gets one real look.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

void ChildProcess::stop() {
    if (!running()) {
        return;
    }
    kill(pid_, SIGTERM);
    if (waitForExit(3s)) {
        return;
    }
    kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught or ignored, so this wait may block without a limit of its own.
    if (waitpid(pid_, &status, 0) == pid_) {
        reap(status);
    }
}

void ChildProcess::stopWithItsGroup() {
    stop();
    // Nothing was started, or the group was dealt with already. A group id of 0 would make kill
    // address the test's own group.
    if (group_ <= 0) {
        return;
    }
    const auto ended = [this] {
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (groupHasLiveMembers(group_)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    };
    // The helpers get 3 seconds to leave unasked, then SIGTERM and 3 more, then SIGKILL. The
    // negative id addresses the whole group.
    if (!ended()) {
        kill(-group_, SIGTERM);
        if (!ended()) {
            kill(-group_, SIGKILL);
        }
    }
    group_ = -1;
}

std::string readLine(int fd, std::chrono::milliseconds limit, const std::string& failure) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so that the deadline is looked at again while nothing
        // arrives.
        if (::poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        // Reads single bytes so that nothing after the newline is taken from the descriptor. A
        // closed writer gives 0 and fails at once, without waiting out the limit.
        if (read(fd, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    throw std::runtime_error(failure);
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // The first folder on PATH that has the program wins, as in a shell.
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    throw std::runtime_error(name + " is not installed (scripts/setup installs it)");
}

std::vector<std::string>
environmentWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& change : changes) {
            replaced = replaced || change.first == name;
        }
        if (!replaced) {
            result.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        // Changed variables were left out above and are added here once. An empty value adds
        // nothing, so {"DISPLAY", ""} removes DISPLAY.
        if (!value.empty()) {
            result.push_back(name + "=" + value);
        }
    }
    return result;
}

} // namespace e2e
