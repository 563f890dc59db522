// Takes a picture of the whole X screen once a window has appeared on it, for the
// smoke test of the real program. Waits until a large enough part of the screen is
// covered (the root window of a bare X server is uniform) and the picture stays the
// same for half a second, then writes it as PNG.
//
// Usage: ravolent_screengrab <file.png> <min-covered-pixels> <timeout-seconds>
// Exit status 0 when the picture was written, 1 when nothing appeared in time.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

namespace {

long coveredPixels(const QImage& image) {
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    long covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != background) ++covered;
    }
    return covered;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <file.png> <min-covered-pixels> <timeout-seconds>\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const long wanted = std::atol(argv[2]);
    const int timeoutMs = std::atoi(argv[3]) * 1000;
    QElapsedTimer clock;
    clock.start();
    QImage previous;
    while (clock.elapsed() < timeoutMs) {
        const QImage image =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        if (!image.isNull() && coveredPixels(image) >= wanted) {
            if (image == previous) {
                if (!image.save(file, "PNG")) return 1;
                std::printf("%ld\n", coveredPixels(image));
                return 0;
            }
            previous = image;
        }
        QThread::msleep(500);
    }
    std::fprintf(stderr, "no window appeared within %d s\n", timeoutMs / 1000);
    return 1;
}
