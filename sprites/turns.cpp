#include "sprites/turns.h"

namespace sprites {

namespace {

struct Point {
    int x;
    int y;
};

// The base pixel that pixel (x, y) of the turned picture takes; w and h are the base's size.
Point sourceOf(Turn turn, int x, int y, int w, int h) {
    switch (turn) {
    case Turn::halfTurn:
        return {w - 1 - x, h - 1 - y};
    case Turn::quarterLeft:
        return {w - 1 - y, x};
    case Turn::quarterRight:
        return {y, h - 1 - x};
    case Turn::flipTopBottom:
        return {x, h - 1 - y};
    }
    return {x, y};
}

bool swapsSides(Turn turn) {
    return turn == Turn::quarterLeft || turn == Turn::quarterRight;
}

} // namespace

Picture turned(const Picture& base, Turn turn) {
    Picture result = swapsSides(turn) ? Picture::filled(base.height, base.width, {})
                                      : Picture::filled(base.width, base.height, {});
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            const Point source = sourceOf(turn, x, y, base.width, base.height);
            result.at(x, y) = base.at(source.x, source.y);
        }
    }
    return result;
}

} // namespace sprites
