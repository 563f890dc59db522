/*
 * Holds each secondary window in an OnDemand holder whose factory captures the main window, and
 * connects the menu items to them, so a window is built on the first use of its item and reused
 * afterwards. Asking for UMGR also builds FNEWN and FCOPY, since its factory dereferences both.
 * Files is declared first, so it is built before, and destroyed after, every dialog that holds a
 * reference to it.
 */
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

namespace {

// The settings' font magnification, read each time a window is shown.
std::function<int()> magnification(TTRP& main) {
    // Captures main by reference, so the main window must outlive every window given this
    // function; a changed setting takes effect at the next showing.
    return [&main] { return main.Config().FontMagnification; };
}

}  // namespace

SecondaryWindows::SecondaryWindows(TTRP& main, const QString& versionText)
    : Files(main.Folders(), main.Dialogs()),
      FAbout([&main, versionText] { return std::make_unique<TFAbout>(&main, versionText); }),
      FGNU([&main] { return std::make_unique<TFGNU>(&main, main.Folders().DocDir, magnification(main)); }),
      FMAN([&main] {
          // Drops the first argument, the program itself.
          const QStringList arguments = QCoreApplication::arguments().mid(1);
          return std::make_unique<TFMAN>(&main, main.Folders().DocDir,
                                         ManualLanguage(arguments, LanguageEnvironment::Current()),
                                         magnification(main));
      }),
      FNEWN([this, &main] { return std::make_unique<TFNEWN>(&main, Files, magnification(main)); }),
      FSerPort([&main] {
          return std::make_unique<TFSerPort>(
              &main, main.Config(), [&main] { main.SaveConfig(); }, magnification(main));
      }),
      FCOPY([this, &main] { return std::make_unique<TFCOPY>(&main, Files, magnification(main)); }),
      UMGR([this, &main] {
          auto manager = std::make_unique<TUMGR>(&main, Files, *FNEWN, *FCOPY, magnification(main));
          // Run by the manager when it is left on the channel folder, so the main window reloads
          // that folder's list.
          manager->ChannelsDone = [&main] { main.Files().LoadChannelsDir(); };
          return manager;
      }) {
    // Each item builds its window the first time it is chosen.
    auto item = [&main](const char* name) { return main.MenuItem(QString::fromLatin1(name)); };
    // menuItems_ is the receiver, so these connections end when this object is destroyed and a
    // later trigger cannot reach the windows it owned.
    QObject::connect(item("MMANST"), &QAction::triggered, &menuItems_, [this] { MMANSTClick(); });
    QObject::connect(item("MMANCH"), &QAction::triggered, &menuItems_, [this] { MMANCHClick(); });
    // The port group's own handler has ticked Custom... already; the dialog sets the name.
    QObject::connect(item("MCustom"), &QAction::triggered, &menuItems_, [this] { FSerPort->MCustomClick(); });
    QObject::connect(item("MABOUT"), &QAction::triggered, &menuItems_, [this] { FAbout->MABOUTClick(); });
    QObject::connect(item("MMAN"), &QAction::triggered, &menuItems_, [this] { FMAN->MMANClick(); });
    QObject::connect(item("MGNULIC"), &QAction::triggered, &menuItems_, [this] { FGNU->MGNULICClick(); });
}

SecondaryWindows::~SecondaryWindows() = default;

void SecondaryWindows::MMANSTClick() {
    UMGR->Open(StateManagerFiles::Folder::States);
}

void SecondaryWindows::MMANCHClick() {
    UMGR->Open(StateManagerFiles::Folder::Channels);
}
