#include "Program.h"

#include <QApplication>

#include "StartUp.h"

ProgramStart StartProgram(QApplication& app, UserDialogs& dialogs) {
    ProgramStart start;
    const QString dataDir = startup::DataDirOverride();

    // The language: the command line's choice, otherwise the environment's (its full
    // name, then its language part).
    const QStringList folders = startup::CatalogueFolders(dataDir);
    const QString chosen = startup::LanguageFromArguments(app.arguments());
    if (!chosen.isEmpty()) {
        startup::LoadLanguageCatalogue(app, chosen, folders);
    } else {
        const QString system = startup::SystemLanguage();
        if (!startup::LoadLanguageCatalogue(app, system, folders))
            startup::LoadLanguageCatalogue(app, system.section(QLatin1Char('_'), 0, 0), folders);
    }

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
    start.window = std::make_unique<TTRP>(*start.program, userFolders, dialogs, versionText);
    return start;
}
