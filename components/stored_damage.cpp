#include "stored_damage.h"

#include <algorithm>
#include <cstdlib>

namespace components {

namespace {

constexpr std::string_view kPicturePrefix = "picture:";
// The headings of a stored picture take 54 bytes: 100 leave part of the first row only.
constexpr std::size_t kPictureBytesKept = 100;

} // namespace

std::optional<StoredDamage> storedDamageFrom(const char* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::string_view text(value);
    if (text == "layout") {
        return StoredDamage{true, {}};
    }
    if (text.starts_with(kPicturePrefix) && text.size() > kPicturePrefix.size()) {
        return StoredDamage{false, std::string(text.substr(kPicturePrefix.size()))};
    }
    return std::nullopt;
}

std::optional<StoredDamage> storedDamageFromEnvironment() {
    return storedDamageFrom(std::getenv("TANK_TEST_DAMAGE"));
}

std::string_view damagedLayout(std::string_view layout) {
    // Cut after "[image b" of the first shell's box: a heading without its end, on a line that
    // the error names.
    const std::string_view heading = "[image bu";
    const auto at = layout.find(heading);
    return at == std::string_view::npos ? layout.substr(0, layout.size() / 2)
                                        : layout.substr(0, at + heading.size() - 1);
}

std::vector<std::uint8_t> damagedPicture(std::span<const std::uint8_t> block) {
    const std::size_t kept = std::min(block.size(), kPictureBytesKept);
    return {block.begin(), block.begin() + static_cast<std::ptrdiff_t>(kept)};
}

} // namespace components
