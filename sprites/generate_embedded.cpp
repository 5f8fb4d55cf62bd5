// tank_sprite_gen: writes the C++ source that carries the eight stored pictures.

#include "sprites/picture_names.h"
#include "sprites/pictures.h"
#include "sprites/stored_picture_writer.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Both passes of embeddedSource name an array through this, so definition and use agree: bu1
// becomes kBu1Block.
std::string arrayName(std::string_view text) {
    std::string name{"k"};
    name += text;
    name += "Block";
    name[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
    return name;
}

// Each byte prints as five characters, such as 0x0A, with its comma, which fits hex with the
// closing zero. The line break comes before bytes 0, 16, 32 and so on.
void writeBytes(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kPerLine = 16;
    char hex[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
        out << (i % kPerLine == 0 ? "\n    " : " ") << hex;
    }
    out << '\n';
}

// Goes through kPictures twice: first to define one array for each picture, then to list them in
// the same order in the table, which can only refer to arrays already defined.
std::string embeddedSource() {
    std::ostringstream out;
    out << "// Written by tank_sprite_gen from the role maps in sprites/; edit those, not this.\n"
        << "#include \"sprites/embedded_blocks.h\"\n\n"
        << "namespace sprites {\n\nnamespace {\n";
    for (const sprites::PictureInfo& info : sprites::kPictures) {
        const auto block = sprites::encodeStoredPicture(sprites::makePicture(info.name));
        out << "\nconstexpr std::array<std::uint8_t, " << block.size() << "> "
            << arrayName(info.text) << "{";
        writeBytes(out, block);
        out << "};\n";
    }
    out << "\n} // namespace\n\nconst std::array<EmbeddedBlock, kPictures.size()> "
           "kEmbeddedBlocks{{\n";
    for (const sprites::PictureInfo& info : sprites::kPictures) {
        out << "    {\"" << info.text << "\", " << arrayName(info.text) << "},\n";
    }
    out << "}};\n\n} // namespace sprites\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tank_sprite_gen OUTPUT.cpp\n";
        return 2;
    }
    // Built before the file is opened, so an exception while encoding leaves an existing output as
    // it was.
    const std::string source = embeddedSource();
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << source;
    // Closing flushes the last bytes, so the check has to follow it to see a write that fails only
    // then.
    file.close();
    if (!file) {
        std::cerr << "tank_sprite_gen: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
