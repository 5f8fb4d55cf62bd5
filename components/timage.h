#pragma once

#include "game/sprite.h"
#include "widget_set.h"

#include <memory>

namespace components {

// A picture box: a sprite of the playfield with its picture. It is not a window of its own: the
// form draws it, like the picture boxes of the system the game was made for.
struct TImage {
    game::Sprite* sprite;
    std::unique_ptr<NativePicture> Picture;
};

} // namespace components
