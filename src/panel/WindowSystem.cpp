/*
 * Builds the QApplication while a temporary message handler holds back Qt's messages. A fatal
 * message during that time ends the process with the no-display line and status 1. Once the
 * application stands, the previous handler is restored, and the held messages are passed to it in
 * the order they came.
 */
#include "WindowSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt would abort next; nothing of the half-built application is worth unwinding.
        std::fputs(NoDisplayLine().toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // _Exit skips atexit handlers and static destructors, so nothing of the half-built
        // application runs again.
        std::_Exit(1);
    }
    // The context's strings are copied so that each held record owns its text. A null pointer
    // becomes an empty string.
    const auto copy = [](const char* s) { return std::string(s ? s : ""); };
    heldMessages().push_back({type, copy(context.file), copy(context.function), copy(context.category),
                              context.line, text});
}

}  // namespace

QString NoDisplayLine() {
    const QString x11 = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString where = !x11.isEmpty()       ? QStringLiteral("DISPLAY=") + x11
                          : !wayland.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY=") + wayland
                                               : QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return QStringLiteral("ravolent: no display could be opened (") + where + QStringLiteral(")\n");
}

std::unique_ptr<QApplication> OpenWindowSystem(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(holdOrEnd);
    auto app = std::make_unique<QApplication>(argc, argv);
    // The previous handler is restored before the replay, so replayed messages reach it instead of
    // being held again.
    qInstallMessageHandler(previous);
    for (const HeldMessage& m : heldMessages()) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(), m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    heldMessages().clear();
    return app;
}
