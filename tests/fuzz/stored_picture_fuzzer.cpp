// Guards the picture reader against damaged blocks: no crash, no read past the block, no
// picture other than the one promised.
// Feeds arbitrary blocks to the stored-picture reader. The first byte chooses whose picture
// the block claims to be (one of the eight, or a name that does not exist); the rest is the
// block. The reader must answer with a picture or a PictureError, nothing else, and a picture
// it accepts must be exactly what its header promised and survive a round trip.

#include "sprites/picture_names.h"
#include "sprites/stored_form.h"
#include "sprites/stored_picture_reader.h"
#include "sprites/stored_picture_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

[[noreturn]] void fail(std::string_view name, const char* what) {
    std::fprintf(stderr, "picture \"%.*s\": %s\n", static_cast<int>(name.size()), name.data(),
                 what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t which = data[0] % (sprites::kPictures.size() + 1);
    const std::string_view name =
        which < sprites::kPictures.size() ? sprites::kPictures[which].text : "tan5";
    const std::span<const std::uint8_t> block(data + 1, size - 1);

    sprites::Picture picture;
    try {
        picture = sprites::readStoredPicture(name, block);
    } catch (const sprites::PictureError&) {
        return 0; // any other exception escapes and is reported as a crash
    }

    const auto info = sprites::findPicture(name);
    if (!info) {
        fail(name, "read although no picture has that name");
    }
    if (picture.width != info->width || picture.height != info->height) {
        fail(name, "read with a size other than its own");
    }
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width * picture.height)) {
        fail(name, "the pixels do not fill the picture");
    }
    const auto columns = static_cast<std::size_t>(picture.width);
    const auto rows = static_cast<std::size_t>(picture.height);
    if (block.size() != sprites::storedSize(columns, rows)) {
        fail(name, "accepted a block whose length is not that of its picture");
    }
    // Written again and read back, the picture is unchanged: nothing depends on the fields
    // that the reader skips (reserved, resolutions, colour counts, row padding).
    const auto rewritten = sprites::encodeStoredPicture(picture);
    if (rewritten.size() != block.size()) {
        fail(name, "the rewritten block has another length");
    }
    if (!(sprites::readStoredPicture(name, rewritten) == picture)) {
        fail(name, "the round trip changed the picture");
    }
    return 0;
}
