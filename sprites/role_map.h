#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace sprites {

// A picture drawn as text, one letter per pixel, so that a person can read and edit it. The text
// may open with ruler lines (they start with a space); then come the rows, each written as its
// two-digit number, two spaces and the row's letters. Checked when it is made, so a constexpr
// map that has lost a letter or a row does not compile.
class RoleMap {
public:
    constexpr RoleMap(std::string_view text, int width, int height)
        : text_(text), width_(width), height_(height), firstRow_(findFirstRow(text)) {
        if (width <= 0 || height <= 0 || height > 100) { // rows have two-digit numbers
            throw std::invalid_argument("role map size out of range");
        }
        for (int y = 0; y < height; ++y) {
            const std::size_t start = rowStart(y);
            if (start + lineLength() > text.size() || text[start] != digit(y / 10) ||
                text[start + 1] != digit(y % 10) || text[start + 2] != ' ' ||
                text[start + 3] != ' ' || text[start + lineLength() - 1] != '\n') {
                throw std::invalid_argument("role map row is misnumbered or of the wrong length");
            }
        }
        if (rowStart(height) != text.size()) {
            throw std::invalid_argument("role map has text after its last row");
        }
    }

    constexpr int width() const { return width_; }
    constexpr int height() const { return height_; }

    constexpr char at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            throw std::out_of_range("outside the role map");
        }
        return text_[rowStart(y) + kNumberWidth + static_cast<std::size_t>(x)];
    }

private:
    static constexpr std::size_t kNumberWidth = 4; // "07  "

    static constexpr char digit(int value) { return static_cast<char>('0' + value); }

    static constexpr std::size_t findFirstRow(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\n')) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                throw std::invalid_argument("role map has no rows");
            }
            start = end + 1;
        }
        return start;
    }

    constexpr std::size_t lineLength() const {
        return kNumberWidth + static_cast<std::size_t>(width_) + 1;
    }

    constexpr std::size_t rowStart(int y) const {
        return firstRow_ + static_cast<std::size_t>(y) * lineLength();
    }

    std::string_view text_;
    int width_;
    int height_;
    std::size_t firstRow_;
};

} // namespace sprites
