/*
 * Predicts the playfield after a key or a timer tick from a table of end results, without
 * replaying the handlers' single steps. A key picks a row by the tank's facing and the character,
 * and the row's offsets are applied to the position tan1 had before the key. Both methods work on
 * the same state: a shot in key() leaves at most one timer on, and tick() moves the shell of that
 * timer. Coordinates are added in 64 bits and wrapped to 32, so games at the integer limits stay
 * comparable.
 */
#include "net_effect_model.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace game::testing {

namespace {

// Indices into PlayfieldState, spelled out here rather than taken from the model's tables.
enum SpriteIndex : std::size_t {
    // The order is not numeric: tan3 precedes tan2, and bu4 precedes bu1. Go from a facing to its
    // shell through kShellOf, never by adding to an index.
    tan1 = 0,
    tan3 = 1,
    tan2 = 2,
    tan4 = 3,
    bu4 = 4,
    bu1 = 5,
    bu2 = 6,
    bu3 = 7
};
// These values index flags, timers, kShellOf and kStep, and their order also decides which of two
// set flags wins in key().
enum Facing : std::size_t { up = 0, down = 1, left = 2, right = 3 };

// Keeps the low 32 bits, so 2147483647 + 41 becomes -2147483608. Adding in 32-bit signed integers
// would be undefined at that point.
std::int32_t wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

struct Seen {
    SpriteIndex sprite;
    int dx, dy; // where it stands, relative to the tank before the key
};

enum class LaunchCheck { none, belowWindowTop, leftOfZero, rightAt1000 };

struct Row {
    Facing facing;
    char key;
    // The move of tan1, which can differ from the offset of the picture shown: turning from up to
    // down moves the tank by 8 but draws tan2 at 4.
    int tankDx, tankDy;
    std::vector<Seen> seen;   // visible tank sprites afterwards; every other tank sprite is hidden
    std::vector<Seen> placed; // tank sprites also placed, but hidden afterwards
    // Two flags may stay set, as after 'w' while facing down; the next key then counts as facing
    // the earlier one, here up.
    std::array<std::uint8_t, 4> flags;
    bool check; // the down section's stop of a shell flying up
    std::optional<Facing> shot;
    int shellDx = 0, shellDy = 0;
    LaunchCheck launch = LaunchCheck::none;
};

constexpr char kOther = 0; // any character but the five

// Each of the four facings needs a row for the five keys and one for kOther, 24 in all; rowFor
// throws if a combination is absent.
const std::vector<Row>& rows() {
    static const std::vector<Row> table{
        {up,
         ' ',
         0,
         0,
         {{tan1, 0, 0}},
         {},
         {1, 0, 0, 0},
         false,
         up,
         20,
         0,
         LaunchCheck::belowWindowTop},
        {up, 'w', 0, -4, {{tan1, 0, -4}}, {}, {1, 0, 0, 0}, false, {}},
        {up, 's', 0, 8, {{tan2, 0, 4}}, {}, {0, 1, 0, 0}, true, {}},
        {up, 'a', -8, 0, {{tan3, -4, 0}}, {}, {0, 0, 1, 0}, false, {}},
        {up, 'd', 8, 0, {{tan4, 4, 0}}, {}, {0, 0, 0, 1}, false, {}},
        {up, kOther, 0, 0, {{tan1, 0, 0}}, {}, {1, 0, 0, 0}, false, {}},
        {down, ' ', 0, 0, {{tan2, 0, 0}}, {}, {0, 1, 0, 0}, true, down, 20, 41},
        {down, 's', 0, 4, {{tan2, 0, 0}}, {}, {0, 1, 0, 0}, true, {}},
        {down, 'w', 0, -4, {{tan1, 0, -4}}, {{tan2, 0, 0}}, {1, 1, 0, 0}, true, {}},
        {down, 'a', -8, 0, {{tan3, -4, 0}}, {{tan2, 0, 0}}, {0, 0, 1, 0}, true, {}},
        {down, 'd', 8, 0, {{tan4, 4, 0}}, {{tan2, 0, 0}}, {0, 0, 0, 1}, true, {}},
        {down, kOther, 0, 0, {{tan2, 0, 0}}, {}, {0, 1, 0, 0}, true, {}},
        {left,
         ' ',
         0,
         0,
         {{tan3, 0, 0}},
         {},
         {0, 0, 1, 0},
         false,
         left,
         0,
         20,
         LaunchCheck::leftOfZero},
        {left, 'a', -4, 0, {{tan3, 0, 0}}, {}, {0, 0, 1, 0}, false, {}},
        {left, 'w', 0, -4, {{tan1, 0, -4}}, {{tan3, 0, 0}}, {1, 0, 1, 0}, false, {}},
        {left, 's', 0, 4, {{tan2, 0, 0}, {tan3, 0, 0}}, {}, {0, 1, 1, 0}, false, {}},
        {left, 'd', 8, 0, {{tan4, 4, 0}}, {{tan3, 0, 0}}, {0, 0, 0, 1}, false, {}},
        {left, kOther, 0, 0, {{tan3, 0, 0}}, {}, {0, 0, 1, 0}, false, {}},
        {right,
         ' ',
         0,
         0,
         {{tan4, 0, 0}},
         {},
         {0, 0, 0, 1},
         false,
         right,
         41,
         20,
         LaunchCheck::rightAt1000},
        {right, 'd', 4, 0, {{tan4, 0, 0}}, {}, {0, 0, 0, 1}, false, {}},
        {right, 'w', 0, -4, {{tan1, 0, -4}}, {{tan4, 0, 0}}, {1, 0, 0, 1}, false, {}},
        {right, 's', 0, 4, {{tan4, 0, 0}, {tan2, 0, 0}}, {}, {0, 1, 0, 1}, false, {}},
        {right, 'a', -4, 0, {{tan4, 0, 0}, {tan3, 0, 0}}, {}, {0, 0, 1, 1}, false, {}},
        {right, kOther, 0, 0, {{tan4, 0, 0}}, {}, {0, 0, 0, 1}, false, {}},
    };
    return table;
}

// Case matters: 'W' is not a game key and gets the kOther row.
const Row& rowFor(Facing facing, char key) {
    const bool meaningful = key == ' ' || key == 'w' || key == 'a' || key == 's' || key == 'd';
    const char wanted = meaningful ? key : kOther;
    for (const Row& row : rows()) {
        if (row.facing == facing && row.key == wanted) {
            return row;
        }
    }
    throw std::logic_error("no row");
}

constexpr std::array<SpriteIndex, 4> kShellOf{bu1, bu2, bu3, bu4};
constexpr std::array<SpriteIndex, 4> kTanks{tan1, tan2, tan3, tan4};

} // namespace

void NetEffectModel::key(char Key, std::int32_t windowTop) {
    Facing facing = up;
    // The first set flag wins, so {0, 0, 1, 1} means left. At least one flag must be 1, or the
    // scan runs past the array; every row leaves one set.
    while (state_.flags[facing] != 1) {
        facing = static_cast<Facing>(facing + 1);
    }
    const Row& row = rowFor(facing, Key);
    // Taken before anything moves, because tan1 is overwritten below while pictures and shell are
    // still placed from the old position.
    const std::int64_t x = state_.sprites[tan1].Left;
    const std::int64_t y = state_.sprites[tan1].Top;

    // bu1.Top is only read here; no row moves bu1 before the down section's check.
    if (row.check && state_.sprites[bu1].Top > windowTop) {
        // Stops only the upward shell's timer; the shell keeps its place and visibility. With a
        // window Top of 19, a shell at 20 is stopped and one at 19 is not.
        state_.timers[up] = false;
    }
    for (SpriteIndex tank : kTanks) {
        state_.sprites[tank].Visible = false;
    }
    for (const Seen& placed : row.placed) {
        state_.sprites[placed.sprite].Left = wrap(x + placed.dx);
        state_.sprites[placed.sprite].Top = wrap(y + placed.dy);
    }
    for (const Seen& seen : row.seen) {
        state_.sprites[seen.sprite] = {wrap(x + seen.dx), wrap(y + seen.dy), true};
    }
    // The tank's true position is tan1's, whichever picture is shown.
    state_.sprites[tan1].Left = wrap(x + row.tankDx);
    // Must follow the loop over row.seen, which may have put tan1 at the offset of its picture.
    state_.sprites[tan1].Top = wrap(y + row.tankDy);
    state_.flags = row.flags;

    if (row.shot) {
        // Visible is left alone here: a new shell appears only at its first tick.
        auto& shell = state_.sprites[kShellOf[*row.shot]];
        shell.Left = wrap(x + row.shellDx);
        shell.Top = wrap(y + row.shellDy);
        // Clearing all four first keeps at most one timer on, which tick() relies on when it stops
        // at the first it finds.
        state_.timers = {};
        state_.timers[*row.shot] = true;
        // A shot held back has still moved its shell and stopped the others. Only x = 959 meets
        // the check at 1000; 955 and 963 both fly.
        const bool heldBack = (row.launch == LaunchCheck::belowWindowTop && y < windowTop) ||
                              (row.launch == LaunchCheck::leftOfZero && x < 0) ||
                              (row.launch == LaunchCheck::rightAt1000 && wrap(x + 41) == 1000);
        if (heldBack) {
            state_.timers[*row.shot] = false;
        }
    }
}

void NetEffectModel::tick() {
    // One step per facing, as x and y; Top grows downwards, so up is -10.
    static constexpr std::array<std::array<int, 2>, 4> kStep{
        {{0, -10}, {0, 10}, {-10, 0}, {10, 0}}};
    for (std::size_t shot = 0; shot < 4; ++shot) {
        if (!state_.timers[shot]) {
            continue;
        }
        // Shows the flying shell and hides the other three, even one left standing by an earlier
        // shot.
        for (SpriteIndex shell : kShellOf) {
            state_.sprites[shell].Visible = shell == kShellOf[shot];
        }
        auto& flying = state_.sprites[kShellOf[shot]];
        flying.Left = wrap(std::int64_t{flying.Left} + kStep[shot][0]);
        flying.Top = wrap(std::int64_t{flying.Top} + kStep[shot][1]);
        return;
    }
}

} // namespace game::testing
