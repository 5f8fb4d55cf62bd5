// Guards the layout parser against damaged text: no crash, and nothing misread.
// Feeds arbitrary text to the stored-layout parser. It must answer with objects or a
// LayoutError; what it accepts must be well formed and read the same when written out again,
// and every value must convert to an integer or a boolean or refuse with a LayoutError.

#include "components/stored_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Aborting is what makes the fuzzer report the input as a crash. Nothing returns from here, so
// code after a call may rely on the check that guarded it.
[[noreturn]] void fail(int line, const char* what) {
    std::fprintf(stderr, "line %d: %s\n", line, what);
    std::abort();
}

// Explicit ASCII ranges keep the answer independent of the locale and of the sign of char: a byte
// of 0x80 or more is refused, as is empty text.
bool isNameText(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

// The emptiness test must come first, because front() and back() on an empty view are undefined. A
// line feed is not among the blanks, so the caller looks for it separately.
bool padded(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r";
    return !text.empty() && (kBlank.find(text.front()) != std::string_view::npos ||
                             kBlank.find(text.back()) != std::string_view::npos);
}

// An integer as the layout writes one: an optional minus and decimal digits, nothing else.
bool plainInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    // Catches a lone "-" as well as empty text; in "--5" the second minus fails the digit test
    // below. Size is not judged here, however many digits follow.
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Gives each header and setting a line of its own. An empty value leaves "name = " with a blank at
// the end, which must read back as empty for the round trip to hold.
std::string written(const std::vector<components::LayoutObject>& objects) {
    std::string text;
    for (const auto& object : objects) {
        text += "[" + object.kind + " " + object.name + "]\n";
        for (const auto& setting : object.settings) {
            text += setting.name + " = " + setting.value + "\n";
        }
    }
    return text;
}

bool sameObjects(const std::vector<components::LayoutObject>& a,
                 const std::vector<components::LayoutObject>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].name != b[i].name ||
            a[i].settings.size() != b[i].settings.size()) {
            return false;
        }
        for (std::size_t j = 0; j < a[i].settings.size(); ++j) {
            if (a[i].settings[j].name != b[i].settings[j].name ||
                a[i].settings[j].value != b[i].settings[j].value) {
                return false;
            }
        }
    }
    return true;
}

void checkConversions(const components::LayoutSetting& setting) {
    try {
        // The result is dropped, as only returning or throwing matters. Returning for "12x" fails
        // the run; refusing plain digits is accepted.
        setting.integer();
        if (!plainInteger(setting.value)) {
            fail(setting.line, "a value that is no plain integer read as one");
        }
    } catch (const components::LayoutError& error) {
        if (error.line() != setting.line) {
            fail(setting.line, "a refused integer names another line");
        }
    }
    try {
        const bool value = setting.boolean();
        // The comparison is exact, so "True" or "1" must be refused.
        if (setting.value != (value ? "true" : "false")) {
            fail(setting.line, "a value read as a boolean that is neither true nor false");
        }
    } catch (const components::LayoutError& error) {
        if (error.line() != setting.line) {
            fail(setting.line, "a refused boolean names another line");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<components::LayoutObject> objects;
    try {
        objects = components::parseLayout(text);
    } catch (const components::LayoutError& error) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (error.line() < 1 || error.line() > lines) {
            fail(error.line(), "a refusal names a line the text does not have");
        }
        return 0;
    }

    int previous = 0;
    for (const auto& object : objects) {
        if (!isNameText(object.kind) || !isNameText(object.name)) {
            fail(object.line, "an object whose kind or name is not a name");
        }
        if (object.line <= previous) {
            fail(object.line, "objects out of line order");
        }
        previous = object.line;
        for (const auto& setting : object.settings) {
            if (!isNameText(setting.name)) {
                fail(setting.line, "a setting whose name is not a name");
            }
            if (padded(setting.value) || setting.value.find('\n') != std::string::npos) {
                fail(setting.line, "a value with blanks around it or a line break inside");
            }
            if (setting.line <= previous) {
                fail(setting.line, "settings out of line order");
            }
            previous = setting.line;
            checkConversions(setting);
        }
    }
    const std::string again = written(objects);
    try {
        if (!sameObjects(components::parseLayout(again), objects)) {
            fail(0, "written out and read again, the layout changed");
        }
    } catch (const components::LayoutError& error) {
        // This line number counts in the rewritten text, not in the fuzzer's input.
        fail(error.line(), "written out, the layout no longer reads");
    }
    return 0;
}
