#pragma once

#include "game/sprite.h"

#include <QImage>

namespace window {

// A picture box: a sprite of the playfield with its picture. It is not a widget of its own:
// the form draws it, like the picture boxes of the system the game was made for.
struct TImage {
    game::Sprite* sprite;
    QImage Picture;
};

} // namespace window
