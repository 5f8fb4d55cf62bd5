// Writes the fuzzers' seed corpora from the program's own data: the eight stored pictures, the
// stored layout, and a few short games that reach each launch check and both 32-bit limits.

#include "components/stored_layout.h"
#include "sprites/picture_names.h"
#include "sprites/stored_pictures.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Creates missing folders and replaces a seed of the same name. A stream that failed to open stays
// failed through the write, so the one test afterwards covers both cases.
void write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

Bytes text(std::string_view value) {
    return {value.begin(), value.end()};
}

// Header bytes of the handlers fuzzer: value kInteresting[high nibble] + low nibble - 8.
constexpr std::uint8_t kTopMaximized = 0x08;  // 0
constexpr std::uint8_t kTopRestored = 0x48;   // 117
constexpr std::uint8_t kStoredLeft = 0x18;    // 8
constexpr std::uint8_t kStoredTop = 0x38;     // 56
constexpr std::uint8_t kLeftBefore959 = 0x60; // 951: a turn right adds 8, then the shot at 1000
constexpr std::uint8_t kNearMax = 0xB0;       // INT32_MAX - 8
constexpr std::uint8_t kNearMin = 0xCF;       // INT32_MIN + 7
constexpr std::uint8_t kTicks8 = 0xF7;

// Joins header, keys and tail in the order the fuzzer reads them. A '.' always turns into ticks,
// so that character itself can only be typed through the tail, which also carries the 0xF8 to 0xFA
// events and their arguments.
Bytes game(std::initializer_list<std::uint8_t> header, std::string_view keys,
           std::initializer_list<std::uint8_t> tail = {}) {
    Bytes bytes(header);
    for (const char key : keys) {
        bytes.push_back(key == '.' ? kTicks8 : static_cast<std::uint8_t>(key));
    }
    bytes.insert(bytes.end(), tail);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];

    for (std::size_t i = 0; i < sprites::kPictures.size(); ++i) {
        const auto block = sprites::storedPicture(sprites::kPictures[i].text);
        // The leading byte is the picture's index; being below the number of pictures, it survives
        // the fuzzer's modulo unchanged and selects the name this block belongs to.
        Bytes bytes{static_cast<std::uint8_t>(i)};
        bytes.insert(bytes.end(), block->begin(), block->end());
        write(corpus / "stored_picture", std::string(sprites::kPictures[i].text), bytes);
    }

    const std::string_view layout = components::storedLayoutText();
    write(corpus / "stored_layout", "stored", text(layout));
    Bytes at96{0x00, 95};
    at96.insert(at96.end(), layout.begin(), layout.end());
    write(corpus / "form_build", "stored-96", at96);
    Bytes at120{0x00, 119};
    at120.insert(at120.end(), layout.begin(), layout.end());
    write(corpus / "form_build", "stored-120", at120);

    const fs::path games = corpus / "handlers";
    // '.' stands for eight ticks.
    write(games, "every-key-and-turn",
          game({kTopMaximized, kStoredLeft, kStoredTop},
               "wwxW s.. ssa d ad..w.sa.da.sw.aw.dw.\r\x1b"));
    write(games, "shots-every-way",
          game({kTopMaximized, kStoredLeft, kStoredTop}, " ....s ....a ....d ....w ....s"));
    // The window's Top of 117 lies below the tank's 56, so a shot upwards is held back at launch.
    write(games, "restored-window", game({kTopRestored, kStoredLeft, kStoredTop}, " .s. w .."));
    // The turn brings Left to 959 and the shell to 959 + 41 = 1000, so the first shot is held
    // back. The second 'd' adds 4, and the shell starts at 1004 and flies.
    write(games, "right-launch-check", game({kTopMaximized, kLeftBefore959, kStoredTop}, "d .d ."));
    // Left starts at 0, so the first 'a' makes it negative and both shots to the left are held
    // back.
    write(games, "left-launch-check", game({kTopMaximized, 0x08, kStoredTop}, "a .a ."));
    write(games, "wrap-right-and-down",
          game({kTopMaximized, kNearMax, kNearMax}, "d ........s ........"));
    // The window's Top equals the tank's, so the strict comparison lets the upward shell fly: its
    // first tick takes INT32_MIN + 7 to INT32_MAX - 2. With a Top of 0 the shot would be held
    // back.
    write(games, "wrap-up-and-left", game({kNearMin, kNearMin, kNearMin}, " ........a ........"));
    write(games, "refused-timer",
          game({kTopMaximized, kStoredLeft, kStoredTop}, " ..a", {0xFA, ' ', kTicks8, 'd', ' '}));
    // Scrolls by 16 and -16; 0xF0 is an argument here, not a tick event. The tank's Top becomes 56
    // - 16 - 4 = 36, less than the new window Top of 117, so the last shot is held back.
    write(games, "scrolled",
          game({kTopMaximized, kStoredLeft, kStoredTop}, "d .",
               {0xF9, 0x10, 0xF0, 0xF8, kTopRestored, 'w', ' ', kTicks8}));
    return 0;
}
