#include "application_icon.h"

#include "sprites/pictures.h"

#include <array>
#include <limits>

namespace widgets::qt {

namespace {

constexpr int kIconSize = 32;

// The classic 16-colour palette.
constexpr std::array<QRgb, 16> kPalette{
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

QRgb nearestPaletteColour(const sprites::Rgb& colour) {
    QRgb best = kPalette[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (QRgb candidate : kPalette) {
        const int dr = qRed(candidate) - colour.r;
        const int dg = qGreen(candidate) - colour.g;
        const int db = qBlue(candidate) - colour.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace

QImage iconImage() {
    const sprites::Picture tank = sprites::makePicture(sprites::PictureName::tan1);
    QImage icon(kIconSize, kIconSize, QImage::Format_RGB32);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            // Sample at each icon pixel's centre, so the tank stays symmetric.
            const int sourceX = (2 * x + 1) * tank.width / (2 * kIconSize);
            const int sourceY = (2 * y + 1) * tank.height / (2 * kIconSize);
            icon.setPixel(x, y, nearestPaletteColour(tank.at(sourceX, sourceY)));
        }
    }
    return icon;
}

QImage largeIconImage(int scale) {
    const QImage icon = iconImage();
    return icon.scaled(icon.width() * scale, icon.height() * scale, Qt::IgnoreAspectRatio,
                       Qt::FastTransformation);
}

QIcon applicationIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(iconImage()));
    icon.addPixmap(QPixmap::fromImage(largeIconImage(2)));
    return icon;
}

} // namespace widgets::qt
