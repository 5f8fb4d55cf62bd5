#pragma once

#include <string>
#include <string_view>

namespace components {

// The program file's name without its folder, cut at its first ".", every letter after the
// first in lower case: "/usr/bin/TANK.bin" gives "Tank", and so does "C:\Games\TANK.EXE".
std::string applicationTitle(std::string_view programPath);

} // namespace components
