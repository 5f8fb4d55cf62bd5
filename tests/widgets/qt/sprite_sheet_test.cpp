#include "widgets/qt/picture_image.h"

#include "sprites/contact_sheet.h"
#include "sprites/picture_names.h"
#include "sprites/stored_form.h"
#include "sprites/stored_picture_reader.h"
#include "sprites/stored_pictures.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace widgets::qt::testing {
namespace {

QImage loaded(const std::filesystem::path& path) {
    return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
}

// Guards the sheet tool's output: each picture file and the contact sheet must read back, through
// an ordinary image reader, as exactly the pictures the program draws (no swapped channels, no
// lossy format, no picture left out or written twice).
TEST(SpriteSheetTool, WritesPicturesAndSheetThatReadBackExactly) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "tank-sprite-sheet-test";
    std::filesystem::remove_all(folder);
    const std::string command =
        std::string(TANK_SPRITE_SHEET_TOOL) + " '" + folder.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<sprites::Picture> pictures;
    for (const sprites::PictureInfo& info : sprites::kPictures) {
        const auto block = sprites::storedPicture(info.text);
        ASSERT_TRUE(block) << info.text;
        pictures.push_back(sprites::readStoredPicture(info.text, *block));
        EXPECT_EQ(loaded(folder / (std::string(info.text) + ".bmp")), toImage(pictures.back()))
            << info.text;
    }
    EXPECT_EQ(loaded(folder / "contact_sheet.png"), toImage(sprites::contactSheet(pictures, {})));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace widgets::qt::testing
