#include "picture_checks.h"

#include "sprites/pictures.h"
#include "sprites/stored_picture_reader.h"
#include "sprites/stored_picture_writer.h"
#include "sprites/stored_pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace sprites::testing {
namespace {

// Guards a stale or mangled generated source: the built-in blocks are the freshly encoded ones.
TEST(EmbeddedPictures, EveryBlockEqualsTheFreshlyEncodedPicture) {
    for (const PictureInfo& info : kPictures) {
        const auto block = storedPicture(info.text);
        ASSERT_TRUE(block.has_value()) << info.text;
        const std::vector<std::uint8_t> fresh = encodeStoredPicture(makePicture(info.name));
        EXPECT_EQ(std::vector<std::uint8_t>(block->begin(), block->end()), fresh) << info.text;
        EXPECT_EQ(readStoredPicture(info.text, *block), makePicture(info.name)) << info.text;
    }
}

// Guards a lookup that matches loosely: only the eight sprite names have a picture.
TEST(EmbeddedPictures, OtherNamesHaveNoPicture) {
    for (const char* name : {"", "tan", "tan0", "tan5", "TAN1", "bu1 ", "bu", "Form1"}) {
        EXPECT_FALSE(storedPicture(name).has_value()) << '"' << name << '"';
    }
}

} // namespace
} // namespace sprites::testing
