#pragma once
// A virtual X server for the tests that start the real program in a real window.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts Xvfb (its path given) on a free display of 1024 x 768 and returns the display
// name (":N"); empty when the server did not start or gave no display number.
inline QString StartVirtualDisplay(QProcess& xserver, const QString& xvfb) {
    // The server picks a free display and writes its number on standard output.
    xserver.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    if (!xserver.waitForStarted(10000)) return {};
    QByteArray number;
    while (!number.contains('\n') && xserver.waitForReadyRead(10000)) number += xserver.readAllStandardOutput();
    if (!number.contains('\n')) return {};
    return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

// The environment of a program on that display: the xcb platform, the given home and
// data folders. In a sanitizer build the X keyboard library copies a string of the X
// server's reply with strndup beyond its end, which strict string checks report; that
// check is not ours to pass, so the processes on the X server go without it.
inline QProcessEnvironment EnvironmentOnDisplay(const QString& display, const QString& home,
                                                const QString& dataDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("RAVOLENT_DATA_DIR"), dataDir);
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
    return env;
}
