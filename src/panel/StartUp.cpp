/*
 * Gathers the start-up steps that need no window, as free functions the caller runs in order. They
 * read the command line and environment for the language and data folder, build and create the
 * folders, check the installation, and find and install a translation catalogue. Each reads the
 * process's state afresh and keeps none of its own.
 */
#include "StartUp.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>

#include "version.h"

namespace startup {

QString VersionText(int major, int minor, int revision, int build) {
    // Minor and revision are joined with no separator: 1, 2, 10, 5 give "v1.210 build 5".
    return QStringLiteral("v%1.%2%3 build %4").arg(major).arg(minor).arg(revision).arg(build);
}

QString ProgramVersionText() {
    return VersionText(RAVOLENT_VERSION_MAJOR, RAVOLENT_VERSION_MINOR, RAVOLENT_VERSION_PATCH,
                       RAVOLENT_VERSION_TWEAK);
}

bool AcceptableLanguageCode(const QString& code) {
    // Anchored, so the whole code must match: "de_DE" passes, "../x" and "" fail.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_]{2,5}$"));
    return pattern.match(code).hasMatch();
}

std::optional<QString> LanguageArgument(const QStringList& arguments) {
    // Starts at 1 to skip the program; a final "-l" with no value is passed over.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // "--lang=" returns an empty code, which LanguageFromArguments then rejects.
        if (a.startsWith(QLatin1String("--lang="))) return a.mid(7);
        if ((a == QLatin1String("-l") || a == QLatin1String("--lang")) && i + 1 < arguments.size())
            return arguments.at(i + 1);
    }
    return std::nullopt;
}

QString LanguageFromArguments(const QStringList& arguments) {
    const QString code = LanguageArgument(arguments).value_or(QString());
    return AcceptableLanguageCode(code) ? code : QString();
}

QString HomeFolder() {
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty()) return QString::fromLocal8Bit(home);
    // Used only when HOME is unset or empty; with no usable account entry the root folder is
    // returned.
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir && *account->pw_dir)
        return QString::fromLocal8Bit(account->pw_dir);
    return QStringLiteral("/");
}

QString DataDirOverride() {
    return QString::fromLocal8Bit(qgetenv("RAVOLENT_DATA_DIR"));
}

UserFolders Folders(const QString& home, const QString& dataDir) {
    UserFolders f = UserFolders::ForHome(home);
    if (!dataDir.isEmpty()) {
        QString d = dataDir;
        // "/opt/rv" and "/opt/rv/" both give "/opt/rv/Img/".
        if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
        f.ImgDir = d + QStringLiteral("Img/");
        f.DocDir = d + QStringLiteral("doc/");
    }
    return f;
}

void CreateUserFolders(const UserFolders& folders) {
    for (const QString& folder :
         {folders.ConfigDir, folders.StatesDir, folders.ChannelsDir, folders.BandScansDir}) {
        // QFileInfo follows symbolic links, so a link to a folder counts as the folder.
        if (QFileInfo(folder).isDir()) continue;
        QDir().mkdir(folder);
    }
}

QStringList PictureFileNames() {
    QStringList names;
    // Three colours by six prefixes give 18 names, with the colour loop outermost: off-red, on-red
    // and so on, then the green ones.
    for (const char* colour : {"red", "green", "yellow"}) {
        for (const char* prefix :
             {"off-", "on-", "arrow-up-off-", "arrow-up-on-", "arrow-down-off-", "arrow-down-on-"})
            names << QString::fromLatin1(prefix) + QString::fromLatin1(colour) + QStringLiteral(".bmp");
    }
    return names;
}

QString CheckInstallation(const UserFolders& folders) {
    //% "Check your installation."
    const QString checkInstallation = qtTrId("skanti.checkinst");
    auto folderMissing = [&](const QString& folder) {
        //% "Directory"
        const QString dir = qtTrId("skanti.dir");
        //% " not found."
        return dir + folder + qtTrId("skanti.notf") + QLatin1Char('\n') + checkInstallation;
    };
    QString errors;
    // Each failing check overwrites errors, so only the last one's message is returned: a missing
    // DocDir also fails the documentation file check, whose message wins.
    if (!QFileInfo(folders.ImgDir).isDir()) errors = folderMissing(folders.ImgDir);
    if (!QFileInfo(folders.DocDir).isDir()) errors = folderMissing(folders.DocDir);
    if (!QFileInfo(folders.DocDir + QStringLiteral("Manual-en.txt")).isFile() ||
        !QFileInfo(folders.DocDir + QStringLiteral("gpl-3.0.txt")).isFile()) {
        //% "Manual and/or license files not found."
        errors = qtTrId("skanti.docfilesnotf") + QLatin1Char('\n') + checkInstallation;
    }
    for (const QString& name : PictureFileNames()) {
        if (!QFileInfo(folders.ImgDir + name).isFile()) {
            //% "One or more color files were not found."
            errors = qtTrId("skanti.colfilesnotf") + QLatin1Char('\n') + checkInstallation;
            // The first missing picture ends the search; one message covers them all.
            break;
        }
    }
    return errors;
}

QStringList CatalogueFolders(const QString& dataDir) {
    const QString exe = QCoreApplication::applicationDirPath();
    QStringList folders{exe + QStringLiteral("/languages"), exe + QStringLiteral("/locale")};
    folders << (dataDir.isEmpty() ? QStringLiteral(RAVOLENT_LANGUAGES_DIR)
                                  : dataDir + QStringLiteral("/languages"));
    return folders;
}

QTranslator* LoadLanguageCatalogue(QCoreApplication& app, const QString& code, const QStringList& folders) {
    if (!AcceptableLanguageCode(code)) return nullptr;
    // The code was checked above, so it cannot add a folder to the name: "de" gives
    // "ravolent_de.qm".
    const QString file = QStringLiteral("ravolent_") + code + QStringLiteral(".qm");
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo(path).isFile()) continue;
        // Parented to the application; if loading or installing fails, the unique_ptr deletes it
        // and the next folder is tried.
        auto translator = std::make_unique<QTranslator>(&app);
        if (!translator->load(path)) continue;
        // Installed after the English catalogue, so it is searched first; texts it
        // lacks stay English.
        if (QCoreApplication::installTranslator(translator.get())) return translator.release();
    }
    return nullptr;
}

QString SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = QString::fromLocal8Bit(qgetenv(name));
        if (value.isEmpty()) continue;
        // Encoding and modifier are cut, so "de_DE.UTF-8@euro" gives "de_DE"; the first non-empty
        // variable decides even when no catalogue matches it.
        return value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    }
    return QString();
}

}  // namespace startup
