/*
 * Loads the key-light bitmaps for a colour name and makes each picture's background transparent.
 * The key colour is the colour of the picture's bottom-left pixel.
 */
#include "LightPictures.h"

#include <QImage>

QPixmap LightPictures::LoadPicture(const QString& path) {
    QImage image(path);
    // A file that cannot be read yields an empty pixmap.
    if (image.isNull()) return QPixmap();
    // In ARGB32, each pixel is one QRgb, so a scan line can be read and written as an array.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

void LightPictures::Load(const QString& imgDir, const QString& colour) {
    auto file = [&](const char* prefix) {
        return imgDir + QString::fromLatin1(prefix) + colour + QStringLiteral(".bmp");
    };
    LedOffPic = LoadPicture(file("off-"));
    LedOnPic = LoadPicture(file("on-"));
    ArrowDownOffPic = LoadPicture(file("arrow-down-off-"));
    ArrowDownOnPic = LoadPicture(file("arrow-down-on-"));
    ArrowUpOffPic = LoadPicture(file("arrow-up-off-"));
    ArrowUpOnPic = LoadPicture(file("arrow-up-on-"));
}
