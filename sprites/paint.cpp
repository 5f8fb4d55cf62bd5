#include "sprites/paint.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace sprites {

namespace {

bool touches(const RoleMap& map, int x, int y, char letter) {
    constexpr std::array<std::array<int, 2>, 4> kEdgeNeighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    return std::any_of(kEdgeNeighbours.begin(), kEdgeNeighbours.end(), [&](const auto& step) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        return nx >= 0 && ny >= 0 && nx < map.width() && ny < map.height() &&
               map.at(nx, ny) == letter;
    });
}

std::optional<Rgb> placeColour(const Artwork& art, char letter, int x, int y) {
    for (const PlaceColour& place : art.places) {
        if (place.letter == letter && place.region.contains(x, y)) {
            return place.colour;
        }
    }
    return std::nullopt;
}

std::optional<Rgb> touchColour(const Artwork& art, char letter, int x, int y) {
    for (const TouchColour& touch : art.touches) {
        if (touch.letter == letter && touches(art.map, x, y, touch.touching)) {
            return touch.colour;
        }
    }
    return std::nullopt;
}

Rgb roleColour(const Artwork& art, char letter) {
    for (const RoleColour& role : art.roles) {
        if (role.letter == letter) {
            return role.colour;
        }
    }
    throw std::logic_error(std::string("role map letter '") + letter + "' has no colour");
}

} // namespace

Picture paint(const Artwork& art) {
    Picture picture = Picture::filled(art.map.width(), art.map.height(), {});
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const char letter = art.map.at(x, y);
            const Rgb fallback = roleColour(art, letter);
            picture.at(x, y) = placeColour(art, letter, x, y)
                                   .value_or(touchColour(art, letter, x, y).value_or(fallback));
        }
    }
    return picture;
}

} // namespace sprites
