/*
 * Reduces a program path to a title: "/opt/TANK.v2.exe" gives "Tank", cut at the first dot.
 */
#include "application_title.h"

#include <algorithm>

namespace components {

std::string applicationTitle(std::string_view programPath) {
    // Without a separator, npos + 1 wraps to 0 and keeps the whole path.
    std::string_view name = programPath.substr(programPath.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    std::transform(title.begin() + (title.empty() ? 0 : 1), title.end(),
                   title.begin() + (title.empty() ? 0 : 1), [](char c) {
                       return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
                   });
    return title;
}

} // namespace components
