#include "stored_layout.h"

#include <charconv>

namespace components {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isName(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

LayoutObject parseHeader(std::string_view line, int number) {
    if (line.back() != ']') {
        throw LayoutError(number, "an object header must end with \"]\"");
    }
    const std::string_view inside = trimmed(line.substr(1, line.size() - 2));
    const auto space = inside.find(' ');
    const std::string_view kind = inside.substr(0, space);
    const std::string_view name =
        space == std::string_view::npos ? std::string_view{} : trimmed(inside.substr(space));
    if (!isName(kind) || !isName(name)) {
        throw LayoutError(number, "expected \"[kind name]\"");
    }
    return {std::string(kind), std::string(name), number, {}};
}

} // namespace

LayoutError::LayoutError(int line, const std::string& why)
    : std::runtime_error("stored layout, line " + std::to_string(line) + ": " + why), line_(line) {}

LayoutError::LayoutError(const std::string& why)
    : std::runtime_error("stored layout: " + why), line_(0) {}

std::int32_t LayoutSetting::integer() const {
    std::int32_t result = 0;
    const char* end = value.data() + value.size();
    const auto [rest, error] = std::from_chars(value.data(), end, result);
    if (error != std::errc{} || rest != end) {
        throw LayoutError(line, name + " must be a 32-bit integer, not \"" + value + "\"");
    }
    return result;
}

bool LayoutSetting::boolean() const {
    if (value == "true") {
        return true;
    }
    if (value == "false") {
        return false;
    }
    throw LayoutError(line, name + " must be true or false, not \"" + value + "\"");
}

std::vector<LayoutObject> parseLayout(std::string_view text) {
    std::vector<LayoutObject> objects;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            objects.push_back(parseHeader(line, number));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw LayoutError(number, "expected \"name = value\" or \"[kind name]\"");
        }
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (!isName(name)) {
            throw LayoutError(number, "\"" + std::string(name) + "\" is not a setting's name");
        }
        if (objects.empty()) {
            throw LayoutError(number, "a setting before the first object");
        }
        objects.back().settings.push_back({std::string(name), std::string(value), number});
    }
    return objects;
}

} // namespace components
