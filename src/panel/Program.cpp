/*
 * Builds the program in start-up order and hands back either the three owned objects or an exit
 * status. The language catalogue comes first, so later texts are translated, then the version text
 * and folders, then the installation check; only when that passes are the radio program, its
 * remote server and the main window made.
 */
#include "Program.h"

#include <QApplication>
#include <cstdio>

#include "CommandLine.h"
#include "StartUp.h"

ProgramStart StartProgram(QApplication& app, UserDialogs& dialogs) {
    ProgramStart start;
    const QString dataDir = startup::DataDirOverride();

    // The language: the command line's choice, otherwise the environment's (its full
    // name, then its language part).
    const QStringList folders = startup::CatalogueFolders(dataDir);
    const QString chosen = startup::LanguageFromArguments(app.arguments());
    const QTranslator* loaded = nullptr;
    if (!chosen.isEmpty()) {
        loaded = startup::LoadLanguageCatalogue(app, chosen, folders);
    } else {
        const QString system = startup::SystemLanguage();
        loaded = startup::LoadLanguageCatalogue(app, system, folders);
        // A full environment name such as "de_DE" falls back to its language part "de".
        if (!loaded)
            loaded = startup::LoadLanguageCatalogue(app, system.section(QLatin1Char('_'), 0, 0), folders);
    }
    // Only a named code with no catalogue loaded prints the line; a rejected code whose
    // environment language did load prints nothing.
    if (const std::optional<QString> given = startup::LanguageArgument(app.arguments()); given && !loaded)
        std::fputs(commandline::NoTranslationLine(*given).toLocal8Bit().constData(), stderr);

    const QString versionText = startup::ProgramVersionText();
    const UserFolders userFolders = startup::Folders(startup::HomeFolder(), dataDir);
    startup::CreateUserFolders(userFolders);

    if (const QString errors = startup::CheckInstallation(userFolders); !errors.isEmpty()) {
        //% "Error"
        dialogs.ShowMessage(qtTrId("skanti.error"), errors, UserDialogs::Icon::Error);
        start.exitStatus = 1;
        return start;
    }

    start.program = std::make_unique<RadioProgram>(userFolders, dialogs);
    start.remote = std::make_unique<RemoteProgram>(start.program->panel);
    start.window = std::make_unique<TTRP>(*start.program, userFolders, dialogs, versionText);
    return start;
}
