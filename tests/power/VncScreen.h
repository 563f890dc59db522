#pragma once
// The screen of a program started under Qt's VNC platform (QT_QPA_PLATFORM=vnc), seen
// and clicked from a test as a viewer would: the program gets its mouse clicks through
// its real input path, with no change to it. A small client of the remote framebuffer
// protocol (version 3.3, no authentication, raw pixels only).

#include <QElapsedTimer>
#include <QImage>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>
#include <chrono>
#include <optional>

class VncScreen {
  public:
    // Connects to the program's server on 127.0.0.1:port, retrying while the program
    // starts, and shakes hands. False when no server answered within timeout.
    bool Connect(quint16 port, std::chrono::milliseconds timeout) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeout.count()) {
            socket_.abort();
            socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (socket_.waitForConnected(500) && handshake()) return true;
            QThread::msleep(100);
        }
        return false;
    }

    // The whole screen as it stands, or nothing when no picture came within timeout.
    std::optional<QImage> Grab(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        QByteArray request(10, '\0');
        request[0] = 3;  // FramebufferUpdateRequest, not incremental
        qToBigEndian<quint16>(width_, request.data() + 6);
        qToBigEndian<quint16>(height_, request.data() + 8);
        socket_.write(request);
        QImage image(width_, height_, QImage::Format_RGB32);
        image.fill(Qt::black);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const auto left = std::chrono::milliseconds(timeout.count() - clock.elapsed());
            if (left.count() <= 0) return std::nullopt;
            const std::optional<QByteArray> type = read(1, left);
            if (!type) return std::nullopt;
            switch (type->at(0)) {
                case 0:  // FramebufferUpdate
                    if (!readRectangles(image, left)) return std::nullopt;
                    return image;
                case 2:  // Bell
                    break;
                case 3: {  // ServerCutText
                    const std::optional<QByteArray> head = read(7, left);
                    if (!head || !read(qFromBigEndian<quint32>(head->constData() + 3), left))
                        return std::nullopt;
                    break;
                }
                default:  // nothing else is asked for
                    return std::nullopt;
            }
        }
    }

    // A key pressed or released, by its X keysym (0xffe9 Alt, 0xff0d Return, 'f', ...).
    void Key(quint32 keysym, bool down) {
        QByteArray event(8, '\0');
        event[0] = 4;  // KeyEvent
        event[1] = down ? 1 : 0;
        qToBigEndian<quint32>(keysym, event.data() + 4);
        socket_.write(event);
        socket_.flush();
    }
    // A key typed (pressed, then released), with modifier held (0: none).
    void Type(quint32 keysym, quint32 modifier = 0) {
        if (modifier) Key(modifier, true);
        Key(keysym, true);
        Key(keysym, false);
        if (modifier) Key(modifier, false);
    }

    // A click of the left button at (x, y) on the screen.
    void Click(int x, int y) {
        pointer(x, y, 0);
        pointer(x, y, 1);
        pointer(x, y, 0);
        socket_.flush();
    }

  private:
    bool handshake() {
        const auto step = std::chrono::seconds(5);
        const std::optional<QByteArray> version = read(12, step);
        if (!version || !version->startsWith("RFB ")) return false;
        socket_.write("RFB 003.003\n");
        const std::optional<QByteArray> security = read(4, step);
        if (!security || qFromBigEndian<quint32>(security->constData()) != 1) return false;  // None
        socket_.write(QByteArray(1, '\1'));  // ClientInit: shared
        const std::optional<QByteArray> init = read(24, step);
        if (!init) return false;
        width_ = qFromBigEndian<quint16>(init->constData());
        height_ = qFromBigEndian<quint16>(init->constData() + 2);
        if (!read(qFromBigEndian<quint32>(init->constData() + 20), step)) return false;  // the name

        // 32-bit pixels, little-endian, red in bits 16..23: QImage::Format_RGB32's words.
        QByteArray format(20, '\0');
        format[0] = 0;  // SetPixelFormat
        format[4] = 32;
        format[5] = 24;
        format[6] = 0;  // little-endian
        format[7] = 1;  // true colour
        qToBigEndian<quint16>(255, format.data() + 8);
        qToBigEndian<quint16>(255, format.data() + 10);
        qToBigEndian<quint16>(255, format.data() + 12);
        format[14] = 16;
        format[15] = 8;
        format[16] = 0;
        socket_.write(format);
        QByteArray encodings(8, '\0');
        encodings[0] = 2;  // SetEncodings: raw only
        qToBigEndian<quint16>(1, encodings.data() + 2);
        socket_.write(encodings);
        return socket_.flush() || socket_.bytesToWrite() == 0;
    }

    bool readRectangles(QImage& image, std::chrono::milliseconds timeout) {
        const std::optional<QByteArray> head = read(3, timeout);
        if (!head) return false;
        const int count = qFromBigEndian<quint16>(head->constData() + 1);
        for (int r = 0; r < count; ++r) {
            const std::optional<QByteArray> rect = read(12, timeout);
            if (!rect) return false;
            const int x = qFromBigEndian<quint16>(rect->constData());
            const int y = qFromBigEndian<quint16>(rect->constData() + 2);
            const int w = qFromBigEndian<quint16>(rect->constData() + 4);
            const int h = qFromBigEndian<quint16>(rect->constData() + 6);
            if (qFromBigEndian<qint32>(rect->constData() + 8) != 0) return false;  // raw only
            const std::optional<QByteArray> pixels = read(qint64(w) * h * 4, timeout);
            if (!pixels) return false;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    const quint32 p =
                        qFromLittleEndian<quint32>(pixels->constData() + (qint64(row) * w + col) * 4);
                    if (image.valid(x + col, y + row)) image.setPixel(x + col, y + row, 0xFF000000U | p);
                }
        }
        return true;
    }

    void pointer(int x, int y, int buttons) {
        QByteArray event(6, '\0');
        event[0] = 5;  // PointerEvent
        event[1] = static_cast<char>(buttons);
        qToBigEndian<quint16>(static_cast<quint16>(x), event.data() + 2);
        qToBigEndian<quint16>(static_cast<quint16>(y), event.data() + 4);
        socket_.write(event);
    }

    // Exactly count bytes, or nothing when they did not come within timeout.
    std::optional<QByteArray> read(qint64 count, std::chrono::milliseconds timeout) {
        QElapsedTimer clock;
        clock.start();
        while (socket_.bytesAvailable() < count) {
            const qint64 left = timeout.count() - clock.elapsed();
            if (left <= 0 || socket_.state() != QAbstractSocket::ConnectedState) return std::nullopt;
            socket_.waitForReadyRead(static_cast<int>(left));
        }
        return socket_.read(count);
    }

    QTcpSocket socket_;
    quint16 width_ = 0;
    quint16 height_ = 0;
};
