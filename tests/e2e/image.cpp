#include "image.h"

#include <QImage>
#include <QString>

namespace e2e {

bool savePng(const Image& image, const std::filesystem::path& path) {
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            line[x] = 0xff000000u | image.at(x, y);
        }
    }
    std::filesystem::create_directories(path.parent_path());
    return out.save(QString::fromStdString(path.string()), "PNG");
}

} // namespace e2e
