// Watches a program's window from outside, through the X server's damage reports: when its first
// frame reaches the screen, how regularly frames follow and how large they are, with the CPU time
// and the wake-ups of the process meanwhile, and how long a key takes to reach the screen. The
// watched program needs no hook of its own, and pays nothing for being watched.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  tank_frame_clock first-frame [--timeout S] -- COMMAND [ARG...]\n"
    "      starts COMMAND, waits for the first frame of its window on the screen, asks the\n"
    "      window to close and waits for COMMAND to end\n"
    "  tank_frame_clock watch --window ID --pid PID [--tree] [--server-pid PID] [--warmup S]\n"
    "                         [--seconds S] [--log]\n"
    "      watches the window's frames and the process's CPU time and wake-ups for S seconds\n"
    "      (with --tree, of PID and every process under it)\n"
    "  tank_frame_clock key-to-screen --window ID --keys KEYS [--presses N] [--gap S]\n"
    "      presses the keys named (X key names, by turns) N times through XTEST, S seconds\n"
    "      apart, and times each press to the window's first damage report after it\n"
    "  tank_frame_clock key-to-picture --window ID --keys KEY [--quiet S] [--timeout S] [--log]\n"
    "      presses the key once through XTEST and times it to the first frame that shows the\n"
    "      picture the window settles on (no damage for S seconds)\n";

// Damage reports of one repaint arrive together; a pause longer than this starts a new frame.
constexpr double kFrameGapSeconds = 0.001;

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Windows come and go while they are watched; a request on one that has gone is not a fault.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// The instrument should read each report when it comes, not when a busy core lets it. The
// program it starts must not inherit that priority.
void raisePriority() {
    sched_param param{};
    param.sched_priority = 1;
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) != 0) {
        std::fprintf(stderr, "frame clock: running without real-time priority\n");
    }
}

class Connection {
public:
    Connection() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) {
            throw std::runtime_error("cannot open the display");
        }
        int error = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
            throw std::runtime_error("the X server has no DAMAGE extension");
        }
        XSetErrorHandler(ignoreXErrors);
    }
    ~Connection() { XCloseDisplay(display_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* get() const { return display_; }
    int damageNotify() const { return damageEvent_ + XDamageNotify; }

    // The next event, or nothing once the deadline has passed.
    std::optional<XEvent> next(double deadline) {
        while (XPending(display_) == 0) {
            const double left = deadline - now();
            if (left <= 0) {
                return std::nullopt;
            }
            pollfd fd{XConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::ceil(left * 1000)));
        }
        XEvent event;
        XNextEvent(display_, &event);
        return event;
    }

private:
    Display* display_;
    int damageEvent_ = 0;
};

struct ProcessSample {
    double cpuSeconds = 0;
    std::int64_t voluntary = 0;
    std::int64_t involuntary = 0;
    std::int64_t mainThreadVoluntary = 0;
};

std::int64_t statusField(const std::filesystem::path& status, std::string_view field) {
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stoll(line.substr(field.size()));
        }
    }
    return 0;
}

double cpuSeconds(pid_t pid) {
    clockid_t clock{};
    timespec ts{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0) {
        return 0;
    }
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A thread's context switches so far: a voluntary one is a wake-up after the thread waited, for
// a timer, an event or the server.
struct ThreadSwitches {
    pid_t tid = 0;
    std::int64_t voluntary = 0;
    std::int64_t involuntary = 0;
};

// A process at one moment: the CPU time of all its threads, those gone included, and the
// switches of each thread still there.
struct ProcessState {
    pid_t pid = 0;
    double cpuSeconds = 0;
    std::vector<ThreadSwitches> threads;
};

ProcessState readProcess(pid_t pid) {
    ProcessState state{pid, cpuSeconds(pid), {}};
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string name = task.path().filename().string();
        state.threads.push_back(
            {static_cast<pid_t>(std::stol(name)),
             statusField(task.path() / "status", "voluntary_ctxt_switches:"),
             statusField(task.path() / "status", "nonvoluntary_ctxt_switches:")});
    }
    return state;
}

// What processes did between two moments. A process or thread that started meanwhile counts
// from nothing; the switches of a thread that ended meanwhile are lost (its CPU time is not: the
// process keeps it).
ProcessSample difference(const std::vector<ProcessState>& before,
                         const std::vector<ProcessState>& after) {
    ProcessSample total;
    for (const ProcessState& late : after) {
        const auto early = std::find_if(before.begin(), before.end(),
                                        [&](const ProcessState& p) { return p.pid == late.pid; });
        total.cpuSeconds += late.cpuSeconds - (early != before.end() ? early->cpuSeconds : 0);
        for (const ThreadSwitches& thread : late.threads) {
            ThreadSwitches start{thread.tid, 0, 0};
            if (early != before.end()) {
                const auto known =
                    std::find_if(early->threads.begin(), early->threads.end(),
                                 [&](const ThreadSwitches& t) { return t.tid == thread.tid; });
                if (known != early->threads.end()) {
                    start = *known;
                }
            }
            total.voluntary += thread.voluntary - start.voluntary;
            total.involuntary += thread.involuntary - start.involuntary;
            if (thread.tid == late.pid) {
                total.mainThreadVoluntary += thread.voluntary - start.voluntary;
            }
        }
    }
    return total;
}

// PID and every process under it, from the parent links in /proc.
std::vector<pid_t> processTree(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> links; // child, parent
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // The command's name, in parentheses, may hold anything: the fields follow its last ')'.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        char state = 0;
        int parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2) {
            links.emplace_back(static_cast<pid_t>(std::stol(name)), static_cast<pid_t>(parent));
        }
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& [child, parent] : links) {
            if (parent == tree[i]) {
                tree.push_back(child);
            }
        }
    }
    return tree;
}

std::size_t threadCount(pid_t pid) {
    std::error_code error;
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        ++count;
    }
    return count;
}

bool hasProperty(Display* display, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType,
                                          &type, &format, &items, &after, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && type != 0;
}

std::optional<unsigned long> pixelAt(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, ~0UL, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

void askToClose(Display* display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
}

// Waits for the child until the deadline, then ends it.
int reap(pid_t pid, double deadline) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(1000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int firstFrame(double timeout, char** command) {
    Connection connection;
    Display* display = connection.get();
    const Window root = XDefaultRootWindow(display);
    const Atom pidProperty = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    raisePriority();

    const double start = now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    const double deadline = start + timeout;
    std::optional<double> frameAt;
    while (!frameAt) {
        const auto event = connection.next(deadline);
        if (!event) {
            break;
        }
        if (event->type == CreateNotify && !event->xcreatewindow.override_redirect) {
            // Watched from its creation, so that no frame of it can be missed.
            XDamageCreate(display, event->xcreatewindow.window, XDamageReportRawRectangles);
        } else if (event->type == connection.damageNotify()) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(*event);
            const double at = now();
            // The window manager's frames are damaged too; only the program's window has a
            // process id.
            if (!hasProperty(display, damage.drawable, pidProperty)) {
                XDamageDestroy(display, damage.damage);
                continue;
            }
            frameAt = at;
            const auto pixel =
                pixelAt(display, damage.drawable, damage.area.x + damage.area.width / 2,
                        damage.area.y + damage.area.height / 2);
            std::printf("first_frame_ms=%.3f\nfirst_frame_px=%d\nfirst_frame_area=%dx%d+%d+%d\n",
                        (at - start) * 1000.0, damage.area.width * damage.area.height,
                        damage.area.width, damage.area.height, damage.area.x, damage.area.y);
            if (pixel) {
                std::printf("first_frame_pixel=%06lx\n", *pixel & 0xffffff);
            }
            askToClose(display, damage.drawable);
        }
    }
    const int status = reap(child, now() + 5.0);
    std::printf("exit_ms=%.3f\nexit_status=%d\n", (now() - start) * 1000.0, status);
    if (!frameAt) {
        std::fprintf(stderr, "frame clock: no frame within %.1f s\n", timeout);
        return 1;
    }
    return 0;
}

struct Report {
    double at;
    std::int64_t pixels;
    Time serverTime;
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The processes measured: one, or a browser with the processes it started.
class Processes {
public:
    Processes(pid_t pid, bool tree) : pid_(pid), tree_(tree) {}

    std::vector<pid_t> members() const { return tree_ ? processTree(pid_) : std::vector{pid_}; }

    std::vector<ProcessState> read() const {
        std::vector<ProcessState> states;
        for (const pid_t member : members()) {
            states.push_back(readProcess(member));
        }
        return states;
    }

    std::size_t threads() const {
        std::size_t count = 0;
        for (const pid_t member : members()) {
            count += threadCount(member);
        }
        return count;
    }

private:
    pid_t pid_;
    bool tree_;
};

int watch(Window window, const Processes& processes, std::optional<pid_t> server, double warmup,
          double seconds, bool log) {
    Connection connection;
    Display* display = connection.get();
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const double windowPixels = double{1} * attributes.width * attributes.height;
    XSync(display, False);
    raisePriority();

    const double warm = now() + warmup;
    while (connection.next(warm)) {
    }
    const auto before = processes.read();
    const double serverBefore = server ? cpuSeconds(*server) : 0;
    const double start = now();
    const double end = start + seconds;
    std::vector<Report> reports;
    while (const auto event = connection.next(end)) {
        if (event->type != connection.damageNotify()) {
            continue;
        }
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(*event);
        reports.push_back(
            {now(), std::int64_t{damage.area.width} * damage.area.height, damage.timestamp});
        if (log) {
            std::fprintf(stderr, "%.6f %lu %dx%d+%d+%d\n", reports.back().at - start,
                         damage.timestamp, damage.area.width, damage.area.height, damage.area.x,
                         damage.area.y);
        }
    }
    const double elapsed = now() - start;
    const auto after = processes.read();
    const double serverAfter = server ? cpuSeconds(*server) : 0;

    std::vector<double> frameTimes;
    std::vector<double> framePixels;
    std::vector<double> serverFrameTimes;
    double last = -1;
    for (const Report& report : reports) {
        if (frameTimes.empty() || report.at - last > kFrameGapSeconds) {
            frameTimes.push_back(report.at);
            framePixels.push_back(0);
            serverFrameTimes.push_back(static_cast<double>(report.serverTime) / 1000.0);
        }
        framePixels.back() += static_cast<double>(report.pixels);
        last = report.at;
    }
    std::vector<double> intervals;
    std::vector<double> serverIntervals;
    for (std::size_t i = 1; i < frameTimes.size(); ++i) {
        intervals.push_back((frameTimes[i] - frameTimes[i - 1]) * 1000.0);
        serverIntervals.push_back((serverFrameTimes[i] - serverFrameTimes[i - 1]) * 1000.0);
    }
    std::printf("seconds=%.3f\nframes=%zu\nframes_per_s=%.3f\n", elapsed, frameTimes.size(),
                static_cast<double>(frameTimes.size()) / elapsed);
    std::printf("interval_median_ms=%.3f\ninterval_p99_ms=%.3f\ninterval_max_ms=%.3f\n",
                percentile(intervals, 0.5), percentile(intervals, 0.99),
                percentile(intervals, 1.0));
    std::printf("server_interval_p99_ms=%.0f\nserver_interval_max_ms=%.0f\n",
                percentile(serverIntervals, 0.99), percentile(serverIntervals, 1.0));
    const auto whole = std::count_if(framePixels.begin(), framePixels.end(),
                                     [&](double pixels) { return pixels >= windowPixels; });
    std::printf("px_per_frame_median=%.0f\npx_per_frame_max=%.0f\nwhole_window_frames=%td\n",
                percentile(framePixels, 0.5), percentile(framePixels, 1.0), whole);
    const ProcessSample spent = difference(before, after);
    std::printf("cpu_s_per_s=%.6f\nwakeups_per_s=%.3f\nmain_thread_wakeups_per_s=%.3f\n"
                "involuntary_per_s=%.3f\nthreads=%zu\nprocesses=%zu\n",
                spent.cpuSeconds / elapsed, static_cast<double>(spent.voluntary) / elapsed,
                static_cast<double>(spent.mainThreadVoluntary) / elapsed,
                static_cast<double>(spent.involuntary) / elapsed, processes.threads(),
                after.size());
    if (server) {
        std::printf("server_cpu_s_per_s=%.6f\n", (serverAfter - serverBefore) / elapsed);
    }
    return 0;
}

// The key codes of X key names, for XTEST.
std::vector<KeyCode> keyCodes(Display* display, const std::vector<std::string>& names) {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        throw std::runtime_error("the X server has no XTEST extension");
    }
    std::vector<KeyCode> keys;
    for (const std::string& name : names) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0) {
            throw std::runtime_error("no key named " + name);
        }
        keys.push_back(code);
    }
    return keys;
}

// Time from a synthetic key press to the first damage report of the window that it brings.
int keyToScreen(Window window, const std::vector<std::string>& keyNames, int presses, double gap) {
    Connection connection;
    Display* display = connection.get();
    const std::vector<KeyCode> keys = keyCodes(display, keyNames);
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    raisePriority();
    // Whatever is still being drawn from before is not an answer to the first press.
    const double quiet = now() + gap;
    while (connection.next(quiet)) {
    }
    std::vector<double> delays;
    int unanswered = 0;
    for (int i = 0; i < presses; ++i) {
        const KeyCode key = keys[static_cast<std::size_t>(i) % keys.size()];
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        const double pressed = now();
        std::optional<double> answered;
        const double deadline = pressed + gap;
        while (const auto next = connection.next(deadline)) {
            if (!answered && next->type == connection.damageNotify()) {
                answered = now();
                break;
            }
        }
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        if (answered) {
            delays.push_back((*answered - pressed) * 1000.0);
        } else {
            ++unanswered;
        }
        // The rest of the frame and the release settle before the next press.
        const double settled = pressed + gap;
        while (connection.next(settled)) {
        }
    }
    std::printf("presses=%d\nunanswered=%d\nkey_to_screen_median_ms=%.3f\n"
                "key_to_screen_p90_ms=%.3f\nkey_to_screen_max_ms=%.3f\n",
                presses, unanswered, percentile(delays, 0.5), percentile(delays, 0.9),
                percentile(delays, 1.0));
    return delays.empty() ? 1 : 0;
}

// A digest of all that the window shows: two pictures with equal digests are taken as equal.
std::optional<std::uint64_t> pictureDigest(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return std::nullopt;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), ~0UL, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    std::uint64_t digest = 14695981039346656037ULL;
    const auto mix = [&digest](std::uint32_t pixel) {
        digest = (digest ^ (pixel & 0xffffff)) * 1099511628211ULL;
    };
    for (int y = 0; y < image->height; ++y) {
        if (image->bits_per_pixel == 32) {
            // Read straight from the rows: a picture as wide as the screen is read in a few
            // milliseconds, not tens as pixel by pixel.
            const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
            for (int x = 0; x < image->width; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, row + 4 * x, sizeof pixel);
                mix(pixel);
            }
        } else {
            for (int x = 0; x < image->width; ++x) {
                mix(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
            }
        }
    }
    XDestroyImage(image);
    return digest;
}

// Time from one synthetic key press, which sets the window's content going (a page's navigation),
// to the first frame that shows the picture the window settles on; frames drawn on the way (a
// background before the content) do not count, and neither do damage reports that change nothing
// (a browser presents the old page again while the new one loads). The first frame that differs
// from the picture before the key is reported too.
int keyToPicture(Window window, const std::string& keyName, double quiet, double timeout,
                 bool log) {
    Connection connection;
    Display* display = connection.get();
    const KeyCode key = keyCodes(display, {keyName}).front();
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    raisePriority();
    const double calm = now() + 0.2;
    while (connection.next(calm)) {
    }
    const auto before = pictureDigest(display, window);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    const double pressed = now();

    struct Shot {
        double at; // the last damage report before the picture was read
        std::uint64_t digest;
    };
    std::vector<Shot> shots;
    std::optional<double> firstDamage;
    double lastDamage = pressed;
    const double deadline = pressed + timeout;
    bool settled = false;
    // Quiet counts only once the picture has changed: a browser may present the old page again
    // and then fetch the new one for longer than that.
    bool changed = false;
    for (;;) {
        const double until = changed ? std::min(deadline, lastDamage + quiet) : deadline;
        const auto event = connection.next(until);
        if (!event) {
            settled = now() < deadline;
            break;
        }
        if (event->type != connection.damageNotify()) {
            continue;
        }
        lastDamage = now();
        firstDamage = firstDamage.value_or(lastDamage);
        // Reports of one frame come together: the picture is read once they are all in.
        while (XPending(display) > 0) {
            XEvent more;
            XNextEvent(display, &more);
            if (more.type == connection.damageNotify()) {
                lastDamage = now();
            }
        }
        if (const auto digest = pictureDigest(display, window)) {
            shots.push_back({lastDamage, *digest});
            changed = changed || !before || *digest != *before;
            if (log) {
                std::fprintf(stderr, "%.6f %016llx\n", lastDamage - pressed,
                             static_cast<unsigned long long>(*digest));
            }
        }
    }
    const auto last = pictureDigest(display, window);
    std::optional<double> pictureAt;
    std::optional<double> changeAt;
    for (const Shot& shot : shots) {
        if (!changeAt && before && shot.digest != *before) {
            changeAt = shot.at;
        }
        if (!pictureAt && last && shot.digest == *last) {
            pictureAt = shot.at;
        }
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const auto centre = pixelAt(display, window, attributes.width / 2, attributes.height / 2);
    std::printf("frames=%zu\nsettled=%d\n", shots.size(), settled ? 1 : 0);
    if (firstDamage) {
        std::printf("key_to_first_damage_ms=%.3f\n", (*firstDamage - pressed) * 1000.0);
    }
    if (changeAt) {
        std::printf("key_to_first_change_ms=%.3f\n", (*changeAt - pressed) * 1000.0);
    }
    if (pictureAt) {
        std::printf("key_to_picture_ms=%.3f\n", (*pictureAt - pressed) * 1000.0);
    }
    if (centre) {
        std::printf("picture_centre_pixel=%06lx\n", *centre & 0xffffff);
    }
    if (!pictureAt || !settled) {
        std::fprintf(stderr, "frame clock: the window did not settle within %.1f s\n", timeout);
        return 1;
    }
    return 0;
}

double number(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0') {
        throw std::runtime_error(std::string("not a number: ") + text);
    }
    return value;
}

int run(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string_view mode = argv[1];
    double timeout = 10;
    double warmup = 0;
    double seconds = 5;
    std::optional<Window> window;
    std::optional<pid_t> pid;
    std::optional<pid_t> server;
    bool log = false;
    std::vector<std::string> keys;
    int presses = 50;
    double gap = 0.05;
    double quiet = 1.0;
    bool tree = false;
    int i = 2;
    auto value = [&](const char* option) {
        if (i + 1 >= argc) {
            throw std::runtime_error(std::string(option) + " needs a value");
        }
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--") {
            ++i;
            break;
        }
        if (option == "--timeout") {
            timeout = number(value("--timeout"));
        } else if (option == "--warmup") {
            warmup = number(value("--warmup"));
        } else if (option == "--seconds") {
            seconds = number(value("--seconds"));
        } else if (option == "--window") {
            window = std::strtoul(value("--window"), nullptr, 0);
        } else if (option == "--pid") {
            pid = static_cast<pid_t>(number(value("--pid")));
        } else if (option == "--server-pid") {
            server = static_cast<pid_t>(number(value("--server-pid")));
        } else if (option == "--keys") {
            const std::string text = value("--keys");
            std::size_t start = 0;
            while (start <= text.size()) {
                const std::size_t end = std::min(text.find(' ', start), text.size());
                if (end > start) {
                    keys.push_back(text.substr(start, end - start));
                }
                start = end + 1;
            }
        } else if (option == "--presses") {
            presses = static_cast<int>(number(value("--presses")));
        } else if (option == "--gap") {
            gap = number(value("--gap"));
        } else if (option == "--quiet") {
            quiet = number(value("--quiet"));
        } else if (option == "--tree") {
            tree = true;
        } else if (option == "--log") {
            log = true;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (mode == "first-frame" && i < argc) {
        return firstFrame(timeout, argv + i);
    }
    if (mode == "key-to-screen" && window && !keys.empty() && presses > 0) {
        return keyToScreen(*window, keys, presses, gap);
    }
    if (mode == "key-to-picture" && window && keys.size() == 1) {
        return keyToPicture(*window, keys.front(), quiet, timeout, log);
    }
    if (mode == "watch" && window && pid) {
        return watch(*window, Processes(*pid, tree), server, warmup, seconds, log);
    }
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame clock: %s\n", error.what());
        return 1;
    }
}
