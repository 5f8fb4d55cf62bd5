// tank_sprite_sheet: writes the eight built-in pictures as .bmp files and an enlarged contact
// sheet, so that a person can look at them. The pictures go through the same lookup and reader
// as in the program, and the sheet through Qt's own PNG writer.

#include "picture_image.h"

#include "sprites/contact_sheet.h"
#include "sprites/picture_names.h"
#include "sprites/stored_form.h"
#include "sprites/stored_picture_reader.h"
#include "sprites/stored_pictures.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::cout << path.string() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tank_sprite_sheet FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        std::vector<sprites::Picture> pictures;
        for (const sprites::PictureInfo& info : sprites::kPictures) {
            const auto block = sprites::storedPicture(info.text);
            if (!block) {
                throw std::runtime_error("no stored picture " + std::string(info.text));
            }
            pictures.push_back(sprites::readStoredPicture(info.text, *block));
            writeFile(folder / (std::string(info.text) + ".bmp"),
                      block->subspan(sprites::kClassHeaderSize));
        }
        const std::filesystem::path sheet = folder / "contact_sheet.png";
        if (!widgets::qt::toImage(sprites::contactSheet(pictures, {}))
                 .save(QString::fromStdString(sheet.string()), "PNG")) {
            throw std::runtime_error("cannot write " + sheet.string());
        }
        std::cout << sheet.string() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "tank_sprite_sheet: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
