// Draws the key-light pictures of the panel: for each light colour (red, green,
// yellow) the light of a key out and lit, and the arrows of the two VOLUME keys, out
// and lit. Written as 24-bit BMP files into the folder given; the colour of the
// bottom-left pixel (magenta) is the transparent colour, so shapes are drawn with
// hard outer edges: no edge pixel may mix with it. With --icon, draws the program's
// icon (the logo) as a PNG file of SIZE x SIZE pixels instead.
//
// Usage: ravolent_make_pictures <folder>
//        ravolent_make_pictures --icon SIZE <file>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstdlib>

#include "Logo.h"

namespace {

constexpr int W = 72;
constexpr int H = 64;
const QColor Transparent(255, 0, 255);

struct Colour {
    const char* name;
    QColor lit;
    QColor dim;
};

QImage canvas() {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Transparent);
    return image;
}

// The light of a key: a small lens in a dark bezel along the top edge of the key face,
// high enough that a two-line caption centred on the key stays clear of it.
QImage keyLight(const Colour& c, bool on) {
    QImage image = canvas();
    QPainter p(&image);
    const QRect bezel(14, 0, 44, 11);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(bezel, QColor(38, 38, 40));
    const QRect lens = bezel.adjusted(3, 2, -3, -2);
    QLinearGradient g(lens.topLeft(), lens.bottomLeft());
    if (on) {
        g.setColorAt(0.0, c.lit.lighter(160));
        g.setColorAt(0.45, c.lit);
        g.setColorAt(1.0, c.lit.darker(130));
    } else {
        const QColor off = c.dim.darker(220);
        g.setColorAt(0.0, off.lighter(160));
        g.setColorAt(1.0, off);
    }
    p.fillRect(lens, g);
    // A thin reflection along the top of the lens.
    p.fillRect(QRect(lens.left() + 2, lens.top(), lens.width() - 4, 1),
               on ? QColor(255, 255, 255, 150) : QColor(255, 255, 255, 40));
    return image;
}

// A VOLUME arrow: a solid triangle pointing up or down, framed in a dark outline.
QImage arrow(const Colour& c, bool up, bool on) {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto triangle = [&](int inset) {
        QPolygon t;
        const int top = 12 + inset;
        const int bottom = 52 - inset;
        const int left = 16 + inset * 2;
        const int right = 56 - inset * 2;
        if (up)
            t << QPoint(W / 2, top) << QPoint(right, bottom) << QPoint(left, bottom);
        else
            t << QPoint(left, top) << QPoint(right, top) << QPoint(W / 2, bottom);
        return t;
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 38, 40));
    p.drawPolygon(triangle(0));
    p.setBrush(on ? c.lit : c.dim.darker(180));
    p.drawPolygon(triangle(3));
    if (on) {
        p.setBrush(c.lit.lighter(150));
        p.drawPolygon(triangle(9));
    }
    return image;
}

bool save(const QImage& image, const QString& folder, const QString& name) {
    const QString path = folder + QLatin1Char('/') + name;
    if (image.save(path, "BMP")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--icon")) {
        const int size = std::atoi(argv[2]);
        const QString file = QString::fromLocal8Bit(argv[3]);
        if (size < 16 || size > 1024) return 2;
        if (QDir().mkpath(QFileInfo(file).path()) && LogoImage(size).save(file, "PNG")) return 0;
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n       %s --icon SIZE <file>\n", argv[0], argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const Colour colours[] = {{"red", QColor(255, 0, 0), QColor(128, 0, 0)},
                              {"green", QColor(0, 255, 0), QColor(0, 128, 0)},
                              {"yellow", QColor(255, 255, 0), QColor(128, 128, 0)}};
    bool ok = true;
    for (const Colour& c : colours) {
        const QString suffix = QString::fromLatin1(c.name) + QStringLiteral(".bmp");
        ok &= save(keyLight(c, false), folder, QStringLiteral("off-") + suffix);
        ok &= save(keyLight(c, true), folder, QStringLiteral("on-") + suffix);
        ok &= save(arrow(c, true, false), folder, QStringLiteral("arrow-up-off-") + suffix);
        ok &= save(arrow(c, true, true), folder, QStringLiteral("arrow-up-on-") + suffix);
        ok &= save(arrow(c, false, false), folder, QStringLiteral("arrow-down-off-") + suffix);
        ok &= save(arrow(c, false, true), folder, QStringLiteral("arrow-down-on-") + suffix);
    }
    return ok ? 0 : 1;
}
