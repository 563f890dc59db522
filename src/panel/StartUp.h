#pragma once
// The program's start before any window exists: the version text, the language
// choice of the command line, the per-user and installation folders, and the
// installation check.

#include <QString>
#include <QStringList>
#include <optional>

#include "UserFolders.h"

class QCoreApplication;
class QTranslator;

namespace startup {

// "v" + major + "." + minor + revision + " build " + build: 1, 2, 3, 45 give "v1.23 build 45".
QString VersionText(int major, int minor, int revision, int build);
// The version text of this build.
QString ProgramVersionText();

// The language code given on the command line, as given: "--lang=xx", or "-l xx" /
// "--lang xx" anywhere among the arguments (the first is the program); the first one
// counts. Nothing when none is given.
std::optional<QString> LanguageArgument(const QStringList& arguments);
// The language code chosen on the command line (LanguageArgument). Only codes of 2 to 5
// letters or underscores are taken (they reach file names); empty when none is given
// or the code is not acceptable.
QString LanguageFromArguments(const QStringList& arguments);
bool AcceptableLanguageCode(const QString& code);

// The user's home folder: HOME when it is set and not empty, otherwise the account's
// home folder from the user database.
QString HomeFolder();

// The folders for a home folder. dataDir, when not empty, replaces the installation
// folders by dataDir + "/Img/" and dataDir + "/doc/" (a build-tree or test run).
UserFolders Folders(const QString& home, const QString& dataDir);
// The data folder override from the environment (RAVOLENT_DATA_DIR), or empty.
QString DataDirOverride();

// Creates ConfigDir, then StatesDir, ChannelsDir and BandScansDir, each only when no
// folder of that name exists and one level only (a missing parent is not created).
// Failures are not reported: the file operations report their own later.
void CreateUserFolders(const UserFolders& folders);

// The 18 picture file names of the installation ("off-red.bmp", ...), in check order.
QStringList PictureFileNames();

// The installation check: empty when every folder and file is there, otherwise the
// message of the last check that failed.
QString CheckInstallation(const UserFolders& folders);

// The folders searched for another language's catalogue ("ravolent_<code>.qm"): the
// program's own "languages" and "locale" folders, then the installed languages folder
// (or dataDir + "/languages" when the data folder is overridden).
QStringList CatalogueFolders(const QString& dataDir);
// Loads the catalogue of a language over the English one and returns it (owned by the
// application); null when the code is not acceptable or no catalogue for it exists.
QTranslator* LoadLanguageCatalogue(QCoreApplication& app, const QString& code, const QStringList& folders);
// The language of the environment (LC_ALL, LC_MESSAGES, LANG) without its encoding,
// for example "de_DE"; empty when none is set.
QString SystemLanguage();

}  // namespace startup
