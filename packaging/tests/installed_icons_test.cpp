#include "widgets/qt/application_icon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <algorithm>
#include <vector>

namespace {

const QString kHicolor = QStringLiteral(TANK_STAGED_HICOLOR);

struct InstalledIcon {
    int size;
    QImage image;
};

// Every tank.png of the installed hicolor theme, with the size its folder claims.
std::vector<InstalledIcon> installedIcons() {
    std::vector<InstalledIcon> icons;
    const QStringList folders = QDir(kHicolor).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders) {
        const QString path = kHicolor + '/' + folder + QStringLiteral("/apps/tank.png");
        if (!QFileInfo::exists(path)) {
            continue;
        }
        const QStringList sides = folder.split('x');
        EXPECT_EQ(sides.size(), 2) << folder.toStdString() << " is not a size folder";
        icons.push_back({sides.value(0).toInt(), QImage(path)});
    }
    return icons;
}

// The image as plain pixels, so that a PNG read back compares equal to the image it came from.
QImage normalized(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Guards against an installed icon whose pixels are not the size its theme folder names, which
// makes the theme draw it blurred or cut.
TEST(InstalledIcons, EachIconHasTheSizeOfItsFolder) {
    const std::vector<InstalledIcon> icons = installedIcons();
    ASSERT_FALSE(icons.empty()) << "no tank.png under " << kHicolor.toStdString();
    for (const InstalledIcon& icon : icons) {
        ASSERT_FALSE(icon.image.isNull()) << icon.size << "x" << icon.size << " is not a PNG";
        EXPECT_EQ(icon.image.width(), icon.size);
        EXPECT_EQ(icon.image.height(), icon.size);
    }
}

// Guards against a menu icon that differs from the one the window and the taskbar show.
TEST(InstalledIcons, ThirtyTwoIsTheWindowsOwnIcon) {
    const QImage installed(kHicolor + QStringLiteral("/32x32/apps/tank.png"));
    ASSERT_FALSE(installed.isNull());
    EXPECT_EQ(normalized(installed), normalized(widgets::qt::iconImage()));
}

// Guards against large icons that are smoothed, shifted or of another design than the small one.
TEST(InstalledIcons, LargerIconsEnlargeTheSamePixels) {
    const QImage small = normalized(widgets::qt::iconImage());
    int largest = 0;
    for (const InstalledIcon& icon : installedIcons()) {
        largest = std::max(largest, icon.size);
        if (icon.size <= 32) {
            continue;
        }
        ASSERT_EQ(icon.size % small.width(), 0) << icon.size;
        const int scale = icon.size / small.width();
        const QImage large = normalized(icon.image);
        int wrongPixels = 0;
        for (int y = 0; y < large.height(); ++y) {
            for (int x = 0; x < large.width(); ++x) {
                wrongPixels += large.pixel(x, y) != small.pixel(x / scale, y / scale) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrongPixels, 0) << "at " << icon.size << "x" << icon.size;
    }
    // Software centres and docks want at least 128 pixels; a 32 alone would look blurred there.
    EXPECT_GE(largest, 128) << "the largest installed icon is " << largest;
}

} // namespace
