#include "sprites/pictures.h"

#include "sprites/bu1_art.h"
#include "sprites/paint.h"
#include "sprites/tan1_art.h"
#include "sprites/turns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace sprites {

namespace {

struct Recolour {
    Rgb from;
    Rgb to;
};

struct Derivation {
    PictureName name;
    PictureName base;
    Turn turn;
    std::optional<Recolour> background;
};

constexpr Recolour kShellBackground{kBu1Background, kTurnedShellBackground};

constexpr std::array<Derivation, 6> kDerivations{{
    {PictureName::tan2, PictureName::tan1, Turn::halfTurn, std::nullopt},
    {PictureName::tan3, PictureName::tan1, Turn::quarterLeft, std::nullopt},
    {PictureName::tan4, PictureName::tan1, Turn::quarterRight, std::nullopt},
    {PictureName::bu2, PictureName::bu1, Turn::flipTopBottom, kShellBackground},
    {PictureName::bu3, PictureName::bu1, Turn::quarterLeft, kShellBackground},
    {PictureName::bu4, PictureName::bu1, Turn::quarterRight, kShellBackground},
}};

} // namespace

Picture makePicture(PictureName name) {
    if (name == PictureName::tan1) {
        return paint(kTan1Art);
    }
    if (name == PictureName::bu1) {
        return paint(kBu1Art);
    }
    const auto* rule = std::find_if(kDerivations.begin(), kDerivations.end(),
                                    [name](const Derivation& d) { return d.name == name; });
    if (rule == kDerivations.end()) {
        throw std::invalid_argument("no such picture");
    }
    Picture picture = turned(makePicture(rule->base), rule->turn);
    if (rule->background) {
        // The background colour is used by no other role, so swapping it by value is safe.
        std::replace(picture.pixels.begin(), picture.pixels.end(), rule->background->from,
                     rule->background->to);
    }
    return picture;
}

} // namespace sprites
