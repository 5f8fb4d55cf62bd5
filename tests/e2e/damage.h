#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// A start on damaged stored data (the TANK_TEST_DAMAGE hook of the program and of the page), and
// what the error box must say of it.
struct Damage {
    const char* name;
    const char* hook;
    std::vector<std::string> said; // each in the box's message
};

inline void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.hook;
}

inline std::string damageName(const ::testing::TestParamInfo<Damage>& info) {
    return info.param.name;
}

// Every kind of damage a start must name.
inline auto storedDamage() {
    return ::testing::Values(Damage{"layout", "layout", {"must end with \"]\""}},
                             Damage{"picture", "picture:bu3", {"bu3"}});
}

} // namespace e2e
