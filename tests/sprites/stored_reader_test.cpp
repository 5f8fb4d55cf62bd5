/*
 * Exercises readStoredPicture on blocks made by encodeStoredPicture, first intact and then
 * damaged. The eight pictures must survive the round trip; after that, a table of small edits to a
 * valid tan1 block pairs each fault with text its refusal must contain, and a last test cuts a bu3
 * block at each shorter length. The refusal tests go through verdict, which turns the outcome into
 * a string, so a wrongly accepted block and a wrong message both show up as a text mismatch.
 */
#include "picture_checks.h"

#include "sprites/pictures.h"
#include "sprites/stored_picture_reader.h"
#include "sprites/stored_picture_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sprites::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in the block: the bitmap file starts after the 12-byte class header.
constexpr std::size_t kBitmap = 12;

// Writes the lowest byte first, the order of the block's size fields: 5000, or 0x1388, becomes 88
// 13 00 00. at() throws instead of writing outside a shortened block.
void put32(Bytes& block, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        block.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void put16(Bytes& block, std::size_t offset, std::uint16_t value) {
    block.at(offset) = static_cast<std::uint8_t>(value);
    block.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

// Expects the block to start with the length byte and seven letters of "TBitmap", and replaces
// those 8 bytes. A name of another length moves everything behind it: "TIcon" takes 6 bytes, so
// the size field slides from offset 8 to 6.
void replaceClassName(Bytes& block, std::string_view name) {
    // The braces make a vector holding this one byte; parentheses would make name.size() zero
    // bytes.
    Bytes header{static_cast<std::uint8_t>(name.size())};
    header.insert(header.end(), name.begin(), name.end());
    block.erase(block.begin(), block.begin() + 8);
    block.insert(block.begin(), header.begin(), header.end());
}

// What the reader says about the block, or "accepted".
std::string verdict(std::string_view name, const Bytes& block) {
    // Only PictureError counts as a refusal. Another kind of exception leaves this function and
    // fails the calling test.
    try {
        readStoredPicture(name, block);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "accepted";
}

// Guards the reader against the writer: all eight pictures come back pixel for pixel.
TEST(StoredReader, ReadsBackEveryPictureItsWriterStored) {
    for (const PictureInfo& info : kPictures) {
        const Picture picture = makePicture(info.name);
        EXPECT_EQ(readStoredPicture(info.text, encodeStoredPicture(picture)), picture) << info.text;
    }
}

struct Damage {
    const char* what;
    std::string_view picture; // the name the block is read under
    // Edits a copy of the intact tan1 block in place. The table's lambdas capture nothing, so they
    // convert to this plain pointer.
    void (*damage)(Bytes& tan1Block);
    // A part of the expected message, not necessarily the whole of it.
    const char* message;
};

// The expected numbers follow from the edits. Cutting at kBitmap + 30 leaves 30 bitmap bytes;
// 0xFFFFFFD7 is -41 as a signed 32-bit value; a length byte of 8 draws the size's first byte into
// the name, and that is 0x12 because 5138 is 0x1412.
const Damage kDamages[] = {
    {"empty block", "tan1", [](Bytes& b) { b.clear(); },
     "truncated: the block ends after 0 bytes, inside the class name's length"},
    {"cut inside the class name", "tan1", [](Bytes& b) { b.resize(5); },
     "truncated: the block ends after 5 bytes, inside the class name"},
    {"cut inside the size", "tan1", [](Bytes& b) { b.resize(10); }, "inside the bitmap's size"},
    {"cut inside the bitmap header", "tan1", [](Bytes& b) { b.resize(kBitmap + 30); },
     "truncated: the bitmap should be 5138 bytes, but only 30 follow"},
    {"cut inside the pixel rows", "tan1", [](Bytes& b) { b.resize(kBitmap + 54 + 1000); },
     "truncated: the bitmap should be 5138 bytes, but only 1054 follow"},
    {"last padding byte missing", "tan1", [](Bytes& b) { b.pop_back(); }, "but only 5137 follow"},
    {"bytes after the bitmap", "tan1", [](Bytes& b) { b.push_back(0); },
     "the block carries 1 byte beyond the 5138-byte bitmap"},
    {"another class", "tan1", [](Bytes& b) { replaceClassName(b, "TIcon"); },
     "class name is \"TIcon\" (length byte 5), expected \"TBitmap\""},
    {"misspelt class name", "tan1", [](Bytes& b) { b[7] = 'q'; },
     "class name is \"TBitmaq\", expected \"TBitmap\""},
    {"length byte too long", "tan1", [](Bytes& b) { b[0] = 8; },
     "class name is \"TBitmap\\x12\" (length byte 8)"},
    {"length byte too short", "tan1", [](Bytes& b) { b[0] = 6; },
     "class name is \"TBitma\" (length byte 6)"},
    {"negative size", "tan1", [](Bytes& b) { put32(b, 8, 0xFFFFFFFF); },
     "the bitmap's size is -1, it cannot be negative"},
    {"size longer than the bytes there", "tan1", [](Bytes& b) { put32(b, 8, 6000); },
     "the bitmap should be 6000 bytes, but only 5138 follow"},
    {"size and file size field disagree", "tan1", [](Bytes& b) { put32(b, kBitmap + 2, 5000); },
     "file size field says 5000 bytes, but its size after the class name is 5138"},
    {"size and file size agree on a short file", "tan1",
     [](Bytes& b) {
         // Drops one whole 124-byte row, 5138 - 124 = 5014, and then changes both size fields to
         // match. With only one of them changed the two would disagree, which is a different fault
         // with its own entry above.
         b.resize(b.size() - 124);
         put32(b, 8, 5014);
         put32(b, kBitmap + 2, 5014);
     },
     "bitmap size is 5014, expected 5138"},
    {"not a bitmap signature", "tan1", [](Bytes& b) { b[kBitmap + 1] = 'N'; },
     "signature is \"BN\", expected \"BM\""},
    {"colour table before the rows", "tan1", [](Bytes& b) { put32(b, kBitmap + 10, 58); },
     "pixel rows offset is 58, expected 54"},
    {"newer info header", "tan1", [](Bytes& b) { put32(b, kBitmap + 14, 108); },
     "info header size is 108, expected 40"},
    {"negative height", "tan1", [](Bytes& b) { put32(b, kBitmap + 22, 0xFFFFFFD7); },
     "height is -41: rows stored top row first are not supported"},
    {"narrower picture", "tan1", [](Bytes& b) { put32(b, kBitmap + 18, 40); },
     "size is 40 x 41, expected 41 x 41"},
    {"another sprite's picture", "bu1", [](Bytes&) {},
     "picture \"bu1\": size is 41 x 41, expected 9 x 18"},
    {"two planes", "tan1", [](Bytes& b) { put16(b, kBitmap + 26, 2); }, "planes is 2, expected 1"},
    {"32 bits per pixel", "tan1", [](Bytes& b) { put16(b, kBitmap + 28, 32); },
     "bits per pixel is 32, expected 24"},
    {"run-length compression", "tan1", [](Bytes& b) { put32(b, kBitmap + 30, 1); },
     "compression is 1, expected 0"},
    {"image size field left at zero", "tan1", [](Bytes& b) { put32(b, kBitmap + 34, 0); },
     "image size field is 0, expected 5084"},
    {"unknown sprite", "tan9", [](Bytes&) {}, "picture \"tan9\": no such picture"},
};

// Guards the checks of the reader: each damage is refused with a message that names the
// picture and the fault, and never by reading past the block.
TEST(StoredReader, RefusesDamagedBlocksSayingWhatIsWrong) {
    const Bytes intact = encodeStoredPicture(makePicture(PictureName::tan1));
    // Shows that the refusals below come from the edits and not from the starting block.
    ASSERT_EQ(verdict("tan1", intact), "accepted");
    for (const Damage& damage : kDamages) {
        Bytes block = intact;
        damage.damage(block);
        const std::string message = verdict(damage.picture, block);
        const std::string prefix = "picture \"" + std::string(damage.picture) + "\": ";
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        EXPECT_EQ(message.rfind(prefix, 0), 0U) << damage.what << ": " << message;
        EXPECT_NE(message.find(damage.message), std::string::npos)
            << damage.what << ": " << message;
    }
}

// Guards reading past the data: every cut of a shell block is refused, none crashes.
TEST(StoredReader, RefusesEveryShorterPrefixOfABlock) {
    const Bytes intact = encodeStoredPicture(makePicture(PictureName::bu3));
    for (std::size_t length = 0; length < intact.size(); ++length) {
        const Bytes cut(intact.begin(), intact.begin() + static_cast<std::ptrdiff_t>(length));
        // Every length must be reported as truncated, even the last: 569 bytes leave 557 of the
        // 558 that the size field promises.
        EXPECT_NE(verdict("bu3", cut).find("truncated"), std::string::npos) << length;
    }
}

} // namespace
} // namespace sprites::testing
