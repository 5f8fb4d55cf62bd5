#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace components {

// The main window's stored layout: a text read once when the window is created.
//
//   # a comment
//   [window TForm1]          an object: its kind and its name; the window comes first,
//   Left = 197               then its children in stored order (stacking order for images)
//   OnCreate = FormCreate    an event names the form's handler
//   [image tan1]
//   Picture = tan1           the stored picture of that name
//   [timer Tdesno]
//   Enabled = false
//
// Blank lines and lines starting with "#" are ignored; spaces around "=" are optional.

class LayoutError : public std::runtime_error {
public:
    LayoutError(int line, const std::string& why);
    // A fault of the layout as a whole rather than of one line.
    explicit LayoutError(const std::string& why);
    int line() const { return line_; }

private:
    int line_;
};

struct LayoutSetting {
    std::string name;
    std::string value;
    int line = 0;

    std::int32_t integer() const;
    bool boolean() const;
};

struct LayoutObject {
    std::string kind;
    std::string name;
    int line = 0;
    std::vector<LayoutSetting> settings;
};

std::vector<LayoutObject> parseLayout(std::string_view text);

// The layout built into the program.
std::string_view storedLayoutText();

} // namespace components
