#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sprites {

// In direction order: 1 up, 2 down, 3 left, 4 right.
enum class PictureName : std::uint8_t { tan1, tan2, tan3, tan4, bu1, bu2, bu3, bu4 };

struct PictureInfo {
    PictureName name;
    std::string_view text;
    int width;
    int height;

    friend bool operator==(const PictureInfo&, const PictureInfo&) = default;
};

inline constexpr std::array<PictureInfo, 8> kPictures{{
    {PictureName::tan1, "tan1", 41, 41},
    {PictureName::tan2, "tan2", 41, 41},
    {PictureName::tan3, "tan3", 41, 41},
    {PictureName::tan4, "tan4", 41, 41},
    {PictureName::bu1, "bu1", 9, 18},
    {PictureName::bu2, "bu2", 9, 18},
    {PictureName::bu3, "bu3", 18, 9},
    {PictureName::bu4, "bu4", 18, 9},
}};

constexpr const PictureInfo& infoOf(PictureName name) {
    return kPictures[static_cast<std::size_t>(name)];
}

constexpr std::optional<PictureInfo> findPicture(std::string_view text) {
    for (const PictureInfo& info : kPictures) {
        if (info.text == text) {
            return info;
        }
    }
    return std::nullopt;
}

} // namespace sprites
