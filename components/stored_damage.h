#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace components {

// Test hook: TANK_TEST_DAMAGE names stored data that the program then reads damaged, as a broken
// copy of it would carry it, so that a test of the real program can watch the start fail.
//   layout          the stored layout, cut short inside a picture box's heading
//   picture:<name>  that stored picture, cut short inside its pixel rows
struct StoredDamage {
    bool layout = false;
    std::string picture; // empty: every picture whole

    bool operator==(const StoredDamage&) const = default;
};

// Nothing for an empty or unset value; a value the hook does not know is nothing as well, so a
// typing mistake shows as a normal start in the test that made it.
std::optional<StoredDamage> storedDamageFrom(const char* value);
std::optional<StoredDamage> storedDamageFromEnvironment();

// The layout's text as the hook damages it.
std::string_view damagedLayout(std::string_view layout);
// A picture's block as the hook damages it: its headers and the first pixel row's start.
std::vector<std::uint8_t> damagedPicture(std::span<const std::uint8_t> block);

} // namespace components
