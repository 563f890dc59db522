#pragma once
// The program's folders. Per-user folders live under the home folder and are
// created at start-up; the installation folders hold pictures and documents.

#include <QString>

struct UserFolders {
    QString ConfigDir;     // home + "/.Ravolent/"
    QString StatesDir;     // ConfigDir + "States/"
    QString ChannelsDir;   // ConfigDir + "Channels/"
    QString BandScansDir;  // ConfigDir + "BandScans" (no trailing slash)
    QString ImgDir;        // "/usr/share/Ravolent/Img/" unless overridden
    QString DocDir;        // "/usr/share/doc/ravolent/" unless overridden

    // The folders for the given home folder (with or without a trailing slash).
    static UserFolders ForHome(const QString& home) {
        UserFolders f;
        QString h = home;
        if (!h.endsWith(QLatin1Char('/'))) h += QLatin1Char('/');
        f.ConfigDir = h + QStringLiteral(".Ravolent/");
        f.StatesDir = f.ConfigDir + QStringLiteral("States/");
        f.ChannelsDir = f.ConfigDir + QStringLiteral("Channels/");
        f.BandScansDir = f.ConfigDir + QStringLiteral("BandScans");
        f.ImgDir = QStringLiteral("/usr/share/Ravolent/Img/");
        f.DocDir = QStringLiteral("/usr/share/doc/ravolent/");
        return f;
    }
};
