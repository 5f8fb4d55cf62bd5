/*
 * Finds the game's sprites in a screenshot by comparing it, colour for colour, with the pictures
 * the game draws. Pixels that have a corner colour of some picture propose places for it, and each
 * place is then compared in full. The pictures are tried from the top of the stacking order down,
 * and pixels claimed by one are left out of the comparison for those after it. What no sprite
 * claims is split into the background colour and stray pixels, which the scene counts and bounds.
 * A picture's position in the reference list is the index that ties the steps together.
 */
#include "sprite_finder.h"

#include "sprites/pictures.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <unordered_map>
#include <utility>

namespace e2e {

namespace {

struct Reference {
    Kind kind;
    Facing facing;
    int width;
    int height;
    std::vector<std::uint32_t> pixels; // cut to the sprite's box

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// One corner of a reference's box. A pixel of this colour at (x, y) suggests a box whose top left
// is (x - dx, y - dy).
struct Anchor {
    std::uint32_t colour;
    std::size_t reference;
    int dx;
    int dy;
};

Reference referenceFor(sprites::PictureName name, Kind kind, Facing facing) {
    const sprites::Picture picture = sprites::makePicture(name);
    Reference reference{kind, facing, picture.width, picture.height, {}};
    // A shell's box is one pixel shorter than its picture in the direction of flight.
    if (kind == Kind::shell) {
        // The longer side gives the axis of flight. The last row or column is the one dropped,
        // whichever way along that axis the shell faces.
        if (picture.height > picture.width) {
            reference.height -= 1;
        } else {
            reference.width -= 1;
        }
    }
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const sprites::Rgb& p = picture.at(x, y);
            // Packed as 0xRRGGBB, the form in which the screenshot's pixels are compared with it.
            reference.pixels.push_back(std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
        }
    }
    return reference;
}

// Top of the stacking order first, so that what lies over a picture is known before it.
const std::vector<Reference>& references() {
    using sprites::PictureName;
    static const std::vector<Reference> all{
        referenceFor(PictureName::bu3, Kind::shell, Facing::left),
        referenceFor(PictureName::bu2, Kind::shell, Facing::down),
        referenceFor(PictureName::bu1, Kind::shell, Facing::up),
        referenceFor(PictureName::bu4, Kind::shell, Facing::right),
        referenceFor(PictureName::tan4, Kind::tank, Facing::right),
        referenceFor(PictureName::tan2, Kind::tank, Facing::down),
        referenceFor(PictureName::tan3, Kind::tank, Facing::left),
        referenceFor(PictureName::tan1, Kind::tank, Facing::up),
    };
    return all;
}

// The four corners of every box: a shell over a tank can hide at most one of them.
const std::vector<Anchor>& anchors() {
    static const std::vector<Anchor> all = [] {
        std::vector<Anchor> list;
        const auto& refs = references();
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const Reference& r = refs[i];
            for (auto [dx, dy] : std::array<std::pair<int, int>, 4>{
                     {{0, 0}, {r.width - 1, 0}, {0, r.height - 1}, {r.width - 1, r.height - 1}}}) {
                list.push_back({r.at(dx, dy), i, dx, dy});
            }
        }
        return list;
    }();
    return all;
}

// For each reference, the top-left places where at least one corner has the right colour and the
// whole box fits in the image. For a 41x41 tank, a bottom-right corner colour at (48, 96) proposes
// the box at (8, 56).
std::vector<std::vector<std::pair<int, int>>> candidates(const Image& image) {
    const auto& refs = references();
    std::vector<std::vector<std::pair<int, int>>> found(refs.size());
    // Runs of one colour (the background above all) need one look-up.
    bool missed = false;
    std::uint32_t lastMiss = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t colour = image.at(x, y);
            if (missed && colour == lastMiss) {
                continue;
            }
            bool hit = false;
            for (const Anchor& anchor : anchors()) {
                if (anchor.colour != colour) {
                    continue;
                }
                // Set before the bounds check: a corner colour whose box does not fit here may fit
                // further on, so it must not be remembered as a miss.
                hit = true;
                const Reference& r = refs[anchor.reference];
                const int left = x - anchor.dx;
                const int top = y - anchor.dy;
                // Keeps every later read of the box inside the image; a sprite cut off by the edge
                // is therefore not found.
                if (left >= 0 && top >= 0 && left + r.width <= image.width &&
                    top + r.height <= image.height) {
                    found[anchor.reference].emplace_back(left, top);
                }
            }
            missed = !hit;
            lastMiss = colour;
        }
    }
    // Up to four corners propose the same box, and it must be reported once. Sorting brings the
    // duplicates together and orders the places by left, then top.
    for (auto& list : found) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return found;
}

bool matches(const Image& image, const std::vector<std::uint8_t>& covered, const Reference& r,
             int left, int top) {
    int seen = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const auto index = static_cast<std::size_t>((top + y) * image.width + left + x);
            if (covered[index] != 0) {
                continue;
            }
            if (image.pixels[index] != r.at(x, y)) {
                return false;
            }
            ++seen;
        }
    }
    // At least half the box must be uncovered, or a box hidden entirely would match with nothing
    // compared. A 41x41 tank has 1681 pixels, so 841 must be seen.
    return 2 * seen >= r.width * r.height;
}

// Samples every third pixel of every third row, which is enough to find a dominant colour. Returns
// 0 if every sampled pixel is covered.
std::uint32_t commonestColour(const Image& image, const std::vector<std::uint8_t>& covered) {
    std::unordered_map<std::uint32_t, int> counts;
    for (int y = 0; y < image.height; y += 3) {
        for (int x = 0; x < image.width; x += 3) {
            if (covered[static_cast<std::size_t>(y * image.width + x)] == 0) {
                ++counts[image.at(x, y)];
            }
        }
    }
    std::uint32_t best = 0;
    int bestCount = -1;
    for (const auto& [colour, count] : counts) {
        // The smaller colour wins a tie, because the map's iteration order is unspecified and the
        // result must not depend on it.
        if (count > bestCount || (count == bestCount && colour < best)) {
            best = colour;
            bestCount = count;
        }
    }
    return best;
}

} // namespace

std::vector<Found> Scene::ofKind(Kind kind) const {
    std::vector<Found> list;
    std::copy_if(sprites.begin(), sprites.end(), std::back_inserter(list),
                 [kind](const Found& f) { return f.kind == kind; });
    return list;
}

Scene findSprites(const Image& image) {
    Scene scene;
    const auto& refs = references();
    // One flag per pixel, indexed like the image's own pixels.
    std::vector<std::uint8_t> covered(image.pixels.size(), 0);
    const auto found = candidates(image);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const Reference& r = refs[i];
        std::vector<Rect> boxes;
        for (auto [left, top] : found[i]) {
            if (matches(image, covered, r, left, top)) {
                boxes.push_back({left, top, r.width, r.height});
            }
        }
        // Marked only now: one picture's matches must not hide each other.
        for (const Rect& box : boxes) {
            scene.sprites.push_back({r.kind, r.facing, box});
            for (int y = box.y; y < box.y + box.height; ++y) {
                std::fill_n(covered.begin() + y * image.width + box.x, box.width, 1);
            }
        }
    }
    if (image.empty()) {
        return scene;
    }
    scene.background = commonestColour(image, covered);
    // Starting values outside the image, so that the first stray pixel sets all four bounds.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto index = static_cast<std::size_t>(y * image.width + x);
            if (covered[index] == 0 && image.pixels[index] != scene.background) {
                ++scene.strayPixels;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (scene.strayPixels > 0) {
        // The bounds are inclusive, hence the added one: columns 0 to 695 make a width of 696.
        scene.strayBounds = {minX, minY, maxX - minX + 1, maxY - minY + 1};
    }
    return scene;
}

std::string describe(Kind kind) {
    return kind == Kind::tank ? "tank" : "shell";
}

std::string describe(Facing facing) {
    static constexpr std::array<const char*, 4> kWords{"up", "down", "left", "right"};
    // The enumerator's value is the index, so the words must stay in the order of Facing.
    return kWords[static_cast<std::size_t>(facing)];
}

std::string describe(const Found& found) {
    std::ostringstream out;
    out << describe(found.kind) << ' ' << describe(found.facing) << " at (" << found.box.x << ", "
        << found.box.y << ") " << found.box.width << "x" << found.box.height;
    return out.str();
}

std::string describe(const Scene& scene) {
    std::ostringstream out;
    if (scene.sprites.empty()) {
        out << "no sprite";
    }
    for (std::size_t i = 0; i < scene.sprites.size(); ++i) {
        out << (i > 0 ? "; " : "") << describe(scene.sprites[i]);
    }
    // The colour is printed without leading zeros, so 0x0000ff reads "ff". Without the return to
    // decimal, the counts and coordinates below would come out in hexadecimal.
    out << std::hex << "; background #" << scene.background << std::dec;
    if (scene.strayPixels > 0) {
        const Rect& b = scene.strayBounds;
        out << "; " << scene.strayPixels << " other pixels within (" << b.x << ", " << b.y << ")-("
            << b.x + b.width - 1 << ", " << b.y + b.height - 1 << ")";
    }
    return out.str();
}

} // namespace e2e
