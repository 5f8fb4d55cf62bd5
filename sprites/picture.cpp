#include "sprites/picture.h"

#include <stdexcept>
#include <string>

namespace sprites {

namespace {

std::size_t indexOf(const Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside a " + std::to_string(picture.width) + " x " +
                                std::to_string(picture.height) + " picture");
    }
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
           static_cast<std::size_t>(x);
}

} // namespace

Picture Picture::filled(int width, int height, Rgb colour) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("a picture cannot have a negative size");
    }
    return {width, height,
            std::vector<Rgb>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                             colour)};
}

const Rgb& Picture::at(int x, int y) const {
    return pixels.at(indexOf(*this, x, y));
}

Rgb& Picture::at(int x, int y) {
    return pixels.at(indexOf(*this, x, y));
}

} // namespace sprites
