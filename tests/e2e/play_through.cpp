#include "play_through.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <tuple>

#ifndef TANK_E2E_ARTEFACTS
#error "TANK_E2E_ARTEFACTS must name the folder for screenshots and logs"
#endif

namespace e2e {

namespace {

// Each desktop but the first keeps its artefacts in a folder named after it, and so do the
// Windows program's runs under Wine.
std::filesystem::path artefactFolder() {
    const char* chosen = std::getenv("TANK_E2E_ARTEFACTS");
    const std::filesystem::path folder =
        chosen != nullptr && *chosen != '\0' ? chosen : TANK_E2E_ARTEFACTS;
    const char* windowsProgram = std::getenv("TANK_E2E_WINDOWS_PROGRAM");
    if (windowsProgram != nullptr && *windowsProgram != '\0') {
        return folder / "wine";
    }
    const char* browser = std::getenv("TANK_E2E_BROWSER");
    if (browser != nullptr && *browser != '\0') {
        return folder / browser;
    }
    const char* desktop = std::getenv("TANK_E2E_DESKTOP");
    return desktop != nullptr && *desktop != '\0' ? folder / desktop : folder;
}

// One desktop for the whole run of this executable, started by the first scenario.
class DesktopEnvironment : public ::testing::Environment {
public:
    static DesktopEnvironment* instance;

    Desktop* desktop() {
        if (!desktop_ && error_.empty()) {
            try {
                desktop_ = std::make_unique<Desktop>(artefactFolder() / "desktop",
                                                     sessionFromEnvironment());
            } catch (const std::exception& e) {
                error_ = e.what();
            }
        }
        return desktop_.get();
    }
    const std::string& error() const { return error_; }
    void TearDown() override { desktop_.reset(); }

    // How the program is started, decided once: nothing when the choice is wrong (error()).
    const Launcher* launcher() {
        if (!launcher_ && launcherError_.empty()) {
            try {
                launcher_ = Launcher::fromEnvironment();
            } catch (const std::exception& e) {
                launcherError_ = e.what();
            }
        }
        return launcher_ ? &*launcher_ : nullptr;
    }
    const std::string& launcherError() const { return launcherError_; }

private:
    std::unique_ptr<Desktop> desktop_;
    std::string error_;
    std::optional<Launcher> launcher_;
    std::string launcherError_;
};

DesktopEnvironment* DesktopEnvironment::instance =
    static_cast<DesktopEnvironment*>(::testing::AddGlobalTestEnvironment(new DesktopEnvironment));

} // namespace

std::string describe(const std::optional<Rect>& frame) {
    if (!frame) {
        return "no frame";
    }
    std::ostringstream out;
    out << "(" << frame->x << ", " << frame->y << ") " << frame->width << "x" << frame->height;
    return out.str();
}

bool showsOnly(const Scene& scene, std::vector<Found> expected) {
    auto seen = scene.sprites;
    auto order = [](const Found& a, const Found& b) {
        return std::tie(a.kind, a.facing, a.box.x, a.box.y) <
               std::tie(b.kind, b.facing, b.box.x, b.box.y);
    };
    std::sort(seen.begin(), seen.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    return seen == expected && scene.strayPixels == 0;
}

Desktop& PlayThrough::desktop() {
    return *DesktopEnvironment::instance->desktop();
}

const Launcher& PlayThrough::launcher() {
    return *DesktopEnvironment::instance->launcher();
}

bool PlayThrough::underWine() {
    const Launcher* chosen = DesktopEnvironment::instance->launcher();
    return chosen != nullptr && chosen->underWine();
}

bool PlayThrough::inBrowser() {
    const Launcher* chosen = DesktopEnvironment::instance->launcher();
    return chosen != nullptr && chosen->inBrowser();
}

const char* PlayThrough::whyNoDensity(double density) {
    return inBrowser() && density != std::floor(density)
               ? traitsOf(launcher().browser()).noFractionalDensity
               : nullptr;
}

void PlayThrough::SetUp() {
    if (DesktopEnvironment::instance->launcher() == nullptr) {
        FAIL() << "no program to test: " << DesktopEnvironment::instance->launcherError();
    }
    if (DesktopEnvironment::instance->desktop() == nullptr) {
        FAIL() << "no desktop to play on: " << DesktopEnvironment::instance->error();
    }
    if (!launcher().waitUntilWineIsIdle(kPatience)) {
        ADD_FAILURE() << "Wine still ran processes of an earlier scenario in its prefix";
    }
    std::filesystem::create_directories(artefactFolder());
    for (const char* suffix : {".png", ".log", ".trace", ".server.log"}) {
        std::filesystem::remove(artefact(suffix));
    }
}

void PlayThrough::TearDown() {
    if (!lastImage_.empty()) {
        savePng(lastImage_, artefact(".png"));
    }
    if (inBrowser()) {
        // A browser leaves helper processes of its own behind it for a moment.
        tank_.stopWithItsGroup();
        webServer_.stop();
    } else {
        tank_.stop();
    }
    // The next scenario's program must not find this one's Wine desktop process still closing.
    if (DesktopEnvironment::instance->launcher() != nullptr &&
        !launcher().waitUntilWineIsIdle(kPatience)) {
        ADD_FAILURE() << "Wine's processes in its prefix did not end after the program";
    }
    if (std::filesystem::exists(artefact(".log")) && std::filesystem::is_empty(artefact(".log"))) {
        std::filesystem::remove(artefact(".log"));
    }
    if (DesktopEnvironment::instance->desktop() != nullptr && desktop().capsLockOn()) {
        desktop().tap(XK_Caps_Lock); // the next scenario shares the keyboard
    }
    for (const auto& folder : {runtimeFolder_, browserFolder_}) {
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
}

std::string PlayThrough::scenarioName() const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

std::filesystem::path PlayThrough::artefact(std::string_view suffix) const {
    return artefactFolder() / (scenarioName() + std::string(suffix));
}

// Windows of the program that the window manager has not taken on, whether it still runs, and
// where the program waits: what a start that never shows a window leaves to go on.
std::string PlayThrough::whatTheDesktopHas() {
    std::ostringstream out;
    out << "; the window manager " << (desktop().windowManagerRunning() ? "runs" : "has ended")
        << " and manages " << desktop().clients().size() << " windows";
    for (WindowId window : desktop().topLevelWindows()) {
        const auto owner = desktop().longs(window, "_NET_WM_PID");
        if (!owner.empty() && owner[0] == static_cast<unsigned long>(tank_.pid())) {
            out << "; the program's window " << window << " is "
                << (desktop().clientRect(window) ? "mapped" : "not mapped") << ", "
                << (desktop().hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT") ? "" : "not ")
                << "marked maximized, "
                << (desktop().longs(window, "WM_STATE").empty() ? "not " : "") << "managed";
        }
    }
    if (tank_.running()) {
        std::ifstream waitChannel("/proc/" + std::to_string(tank_.pid()) + "/wchan");
        std::string channel;
        std::getline(waitChannel, channel);
        out << "; the program waits in " << (channel.empty() ? "?" : channel);
    }
    return out.str();
}

namespace {

// A fresh 0700 folder in the system's temporary folder.
std::optional<std::filesystem::path> temporaryFolder(const char* name) {
    std::string folder = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        return std::nullopt;
    }
    return folder;
}

// A value as a URL's query carries it: what is not a letter, a digit or one of a few safe
// marks is percent-encoded.
std::string queryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::string_view("-._~:").find(c) != std::string::npos) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

} // namespace

bool PlayThrough::launchTank(const std::vector<std::string>& arguments,
                             const std::vector<std::pair<std::string, std::string>>& changes) {
    if (!launcher().inBrowser()) {
        return launchTankWith(launcher().command(arguments), changes);
    }
    if (!arguments.empty()) {
        ADD_FAILURE() << "a page is opened without arguments; asked for " << arguments.front();
        return false;
    }
    return openPage(changes);
}

std::optional<std::vector<std::pair<std::string, std::string>>>
PlayThrough::programEnvironment(const std::vector<std::pair<std::string, std::string>>& changes) {
    // The program chooses its platform itself, as it does at the player's desktop.
    std::vector<std::pair<std::string, std::string>> environment{{"QT_QPA_PLATFORM", ""},
                                                                 {"QT_SCALE_FACTOR", ""},
                                                                 {"QT_SCREEN_SCALE_FACTORS", ""},
                                                                 {"QT_FONT_DPI", ""}};
    // One copy, searched and read: the desktop hands out a new list on each call.
    const auto desktopEnvironment = desktop().clientEnvironment();
    environment.insert(environment.end(), desktopEnvironment.begin(), desktopEnvironment.end());
    const bool hasRuntimeFolder =
        std::any_of(desktopEnvironment.begin(), desktopEnvironment.end(), [](const auto& variable) {
            return variable.first == "XDG_RUNTIME_DIR" && !variable.second.empty();
        });
    if (!hasRuntimeFolder) {
        const auto folder = temporaryFolder("tank-e2e");
        if (!folder) {
            ADD_FAILURE() << "cannot make a runtime folder";
            return std::nullopt;
        }
        runtimeFolder_ = *folder; // mkdtemp makes it 0700, as Qt wants
        environment.emplace_back("XDG_RUNTIME_DIR", runtimeFolder_.string());
    }
    const auto launcherEnvironment = launcher().environment();
    environment.insert(environment.end(), launcherEnvironment.begin(), launcherEnvironment.end());
    // Later entries win: the scenario's own changes last.
    environment.insert(environment.end(), changes.begin(), changes.end());
    std::vector<std::pair<std::string, std::string>> merged;
    for (const auto& variable : environment) {
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const auto& kept) { return kept.first == variable.first; });
        if (same != merged.end()) {
            same->second = variable.second;
        } else {
            merged.push_back(variable);
        }
    }
    return merged;
}

bool PlayThrough::launchTankWith(const std::vector<std::string>& command,
                                 const std::vector<std::pair<std::string, std::string>>& changes) {
    tracePath_ = artefact(".trace");
    std::vector<std::pair<std::string, std::string>> all{
        {"TANK_TRACE", launcher().pathForTheProgram(tracePath_)}};
    all.insert(all.end(), changes.begin(), changes.end());
    const auto environment = programEnvironment(all);
    if (!environment) {
        return false;
    }
    tank_ = ChildProcess(command, environmentWith(*environment), artefact(".log"));
    return true;
}

// The page reads its test hooks from its address: each TANK_ variable becomes a NAME=value pair
// of the query. Its trace goes to the server, which appends it to the scenario's trace file.
bool PlayThrough::openPage(const std::vector<std::pair<std::string, std::string>>& changes) {
    const auto folder = temporaryFolder("tank-e2e-browser");
    if (!folder) {
        ADD_FAILURE() << "cannot make a folder for the browser's profile";
        return false;
    }
    browserFolder_ = *folder;
    // A home of its own: nothing that the browser keeps there outlives the scenario.
    std::filesystem::create_directories(browserFolder_ / "home");
    std::vector<std::pair<std::string, std::string>> others{
        {"HOME", (browserFolder_ / "home").string()}};
    std::string query = "TANK_TRACE=1";
    for (const auto& [name, value] : changes) {
        if (name.rfind("TANK_", 0) != 0) {
            others.emplace_back(name, value);
        } else if (!value.empty()) {
            query += "&" + name + "=" + queryValue(value);
        }
    }
    tracePath_ = artefact(".trace");
    try {
        webServer_ = WebServer(launcher().webSite(), tracePath_, artefact(".server.log"));
        const PageStart start = launcher().pageCommand(webServer_.url("index.html?" + query),
                                                       browserFolder_ / "profile", density_);
        // The scenario's own changes win over the browser's.
        others.insert(others.begin() + 1, start.environment.begin(), start.environment.end());
        const auto environment = programEnvironment(others);
        if (!environment) {
            return false;
        }
        tank_ = ChildProcess(start.command, environmentWith(*environment), artefact(".log"));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the page could not be opened: " << e.what();
        return false;
    }
    return true;
}

bool PlayThrough::startTank(const std::vector<std::string>& arguments,
                            const std::vector<std::pair<std::string, std::string>>& changes) {
    if (!launchTank(arguments, changes)) {
        return false;
    }
    const pid_t pid = tank_.pid();
    const bool found = pollUntil(
        [&] {
            const auto windows = desktop().managedWindowsOf(pid);
            if (!windows.empty()) {
                window_ = windows.front();
                return true;
            }
            return !tank_.running();
        },
        kStartPatience);
    if (!found || window_ == 0) {
        ADD_FAILURE() << "the program's window did not appear; "
                      << (tank_.running() ? "it is still running"
                                          : "it ended with " + std::to_string(*tank_.exitCode()))
                      << " (pid " << pid << ")" << whatTheDesktopHas()
                      << "; the program's output is in " << artefact(".log");
        return false;
    }
    // Firefox's kiosk mode and MiniBrowser's full screen fill the screen rather than maximizing.
    const auto fillsTheWorkArea = [&] {
        return desktop().isMaximized(window_) ||
               (inBrowser() && traitsOf(launcher().browser()).fillsTheScreen &&
                desktop().hasState(window_, "_NET_WM_STATE_FULLSCREEN"));
    };
    const bool ready = pollUntil(
        [&] {
            return fillsTheWorkArea() &&
                   (!desktop().namesTheActiveWindow() || desktop().activeWindow() == window_) &&
                   desktop().hasKeyboardFocus(window_);
        },
        kStartPatience);
    if (!ready) {
        ADD_FAILURE() << "the window did not come up maximized and active under "
                      << nameOf(desktop().session()) << ": frame "
                      << describe(desktop().frameRect(window_)) << " (work area "
                      << describe(desktop().workArea()) << "), active window "
                      << desktop().activeWindow() << " (ours " << window_ << "), keyboard focus "
                      << (desktop().hasKeyboardFocus(window_) ? "on it" : "elsewhere");
        return false;
    }
    if (!waitForScene([](const Scene& scene) { return !scene.ofKind(Kind::tank).empty(); },
                      "the first picture with a tank", kStartPatience)) {
        return false;
    }
    if (inBrowser() && traitsOf(launcher().browser()).deafAtFirst) {
        // Firefox drops what is typed into a page in its first frames on screen, as meant for
        // what stood there before (dom.input_events.security.*, which browser automation turns
        // off); no player who has just seen the page types that soon.
        std::this_thread::sleep_for(kFirefoxDeafStart);
    }
    return true;
}

Scene PlayThrough::look() {
    const auto client = desktop().clientRect(window_);
    if (!client) {
        lastImage_ = {};
        return {};
    }
    lastImage_ = desktop().capture(window_, {0, 0, client->width, client->height});
    return findSprites(lastImage_);
}

bool PlayThrough::waitForScene(const std::function<bool(const Scene&)>& check,
                               std::string_view expectation, std::chrono::milliseconds limit,
                               Scene* last) {
    Scene scene;
    const bool seen = pollUntil(
        [&] {
            scene = look();
            return check(scene);
        },
        limit, 20ms);
    if (last != nullptr) {
        *last = scene;
    }
    if (!seen) {
        ADD_FAILURE() << "waited " << limit.count() << " ms for " << expectation
                      << "; the screen showed: " << describe(scene)
                      << (tank_.running() ? "" : " (the program has ended)")
                      << "; screenshot: " << artefact(".png");
    }
    return seen;
}

bool PlayThrough::waitForOnly(const std::vector<Found>& expected, std::chrono::milliseconds limit) {
    std::string what = "only";
    for (const Found& found : expected) {
        what += (what == "only" ? " " : ", ") + describe(found);
    }
    return waitForScene([&](const Scene& scene) { return showsOnly(scene, expected); }, what,
                        limit);
}

std::vector<std::string> PlayThrough::traceLines() const {
    std::vector<std::string> lines;
    std::ifstream in(tracePath_);
    for (std::string line; std::getline(in, line);) {
        // The Windows program writes its text files with Windows' line ends.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<int> PlayThrough::tracedKeys() const {
    std::vector<int> keys;
    for (const std::string& line : traceLines()) {
        if (line.rfind("key ", 0) == 0) {
            keys.push_back(std::stoi(line.substr(4)));
        }
    }
    return keys;
}

std::string PlayThrough::tracedKeysText() const {
    std::string text;
    for (int key : tracedKeys()) {
        text += (text.empty() ? "" : " ") + std::to_string(key);
    }
    return text.empty() ? "none" : text;
}

::testing::AssertionResult PlayThrough::waitForKeyCount(std::size_t count,
                                                        std::chrono::milliseconds limit) {
    if (pollUntil([&] { return tracedKeys().size() >= count; }, limit)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "waited " << limit.count() << " ms for " << count << " handled keys; the trace shows "
           << tracedKeys().size() << " (" << tracedKeysText() << ")"
           << (traceLines().empty() ? ": the trace is empty" : "");
}

::testing::AssertionResult PlayThrough::type(std::string_view keys) {
    const std::size_t before = tracedKeys().size();
    for (const char c : keys) {
        // Lower-case letters and the space have keysyms equal to their character codes.
        desktop().tap(static_cast<KeySymbol>(static_cast<unsigned char>(c)));
    }
    const auto limit = kPatience + std::chrono::milliseconds(20 * keys.size());
    if (auto handled = waitForKeyCount(before + keys.size(), limit); !handled) {
        return handled << " after typing \"" << keys << "\"";
    }
    const std::vector<int> all = tracedKeys();
    const std::vector<int> typed(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    const std::vector<int> wanted(keys.begin(), keys.end());
    if (typed != wanted) {
        return ::testing::AssertionFailure()
               << "typed \"" << keys << "\" but the program handled " << tracedKeysText();
    }
    return ::testing::AssertionSuccess();
}

} // namespace e2e
