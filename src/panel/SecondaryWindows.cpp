#include "SecondaryWindows.h"

#include <QAction>
#include <QCoreApplication>

#include "AboutBox.h"
#include "CopyDialog.h"
#include "LicenceWindow.h"
#include "MainWindow.h"
#include "ManualLanguage.h"
#include "ManualWindow.h"
#include "PortNameDialog.h"
#include "RenameDialog.h"
#include "StateManagerWindow.h"

SecondaryWindows::SecondaryWindows(TTRP& main, const QString& versionText)
    : Files(main.Folders(), main.Dialogs()) {
    const TConfig& config = main.Config();
    auto magnification = [&config] { return config.FontMagnification; };
    const QString docDir = main.Folders().DocDir;

    FAbout = std::make_unique<TFAbout>(&main, versionText);
    FGNU = std::make_unique<TFGNU>(&main, docDir, magnification);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    FMAN = std::make_unique<TFMAN>(&main, docDir, ManualLanguage(arguments, LanguageEnvironment::Current()),
                                   magnification);
    FNEWN = std::make_unique<TFNEWN>(&main, Files, magnification);
    FSerPort = std::make_unique<TFSerPort>(
        &main, main.Config(), [&main] { main.SaveConfig(); }, magnification);
    FCOPY = std::make_unique<TFCOPY>(&main, Files, magnification);
    UMGR = std::make_unique<TUMGR>(&main, Files, *FNEWN, *FCOPY, magnification);
    UMGR->ChannelsDone = [&main] { main.Files().LoadChannelsDir(); };

    auto item = [&main](const char* name) { return main.MenuItem(QString::fromLatin1(name)); };
    QObject::connect(item("MMANST"), &QAction::triggered, UMGR.get(), [this] { MMANSTClick(); });
    QObject::connect(item("MMANCH"), &QAction::triggered, UMGR.get(), [this] { MMANCHClick(); });
    // The port group's own handler has ticked Custom... already; the dialog sets the name.
    QObject::connect(item("MCustom"), &QAction::triggered, FSerPort.get(), &TFSerPort::MCustomClick);
    QObject::connect(item("MABOUT"), &QAction::triggered, FAbout.get(), &TFAbout::MABOUTClick);
    QObject::connect(item("MMAN"), &QAction::triggered, FMAN.get(), &TFMAN::MMANClick);
    QObject::connect(item("MGNULIC"), &QAction::triggered, FGNU.get(), &TFGNU::MGNULICClick);
}

SecondaryWindows::~SecondaryWindows() = default;

void SecondaryWindows::MMANSTClick() {
    UMGR->Open(StateManagerFiles::Folder::States);
}

void SecondaryWindows::MMANCHClick() {
    UMGR->Open(StateManagerFiles::Folder::Channels);
}
