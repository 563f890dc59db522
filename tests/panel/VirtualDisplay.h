#pragma once
// A virtual X server for the tests that start the real program in a real window.

#include <QByteArray>
#include <QProcess>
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
