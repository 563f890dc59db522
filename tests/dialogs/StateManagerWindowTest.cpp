// The state and channel manager on the main window, on a temporary HOME: opening it
// from the File menu, the buttons' enabling, delete with its question, rename and copy
// through their dialogs (refusals keep the dialog and the files), moves both ways,
// the scaling, and the Channels menu after Done.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "CopyDialog.h"
#include "PanelFixture.h"
#include "RenameDialog.h"
#include "SecondaryWindows.h"
#include "StateManagerWindow.h"

namespace {

// The bytes here go up by 3 from the seed, so seeds 1, 2 and 3 give different contents for the
// three files the fixture writes.
QByteArray bytesOf(char seed) {
    QByteArray b(64, '\0');
    for (int i = 0; i < b.size(); ++i) b[i] = static_cast<char>(seed + i * 3);
    return b;
}

// A file that cannot be opened reads as empty, which never equals any bytesOf result.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts with two state files and one channel file in the temporary home, on a main
// window made by PanelTest.
class ManagerWindow : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        put(folders.StatesDir + QStringLiteral("14200.0-USB.dat"), bytesOf(1));
        put(folders.StatesDir + QStringLiteral("8414.5-8416.5-USB-LSB.dat"), bytesOf(2));
        put(folders.ChannelsDir + QStringLiteral("Coast.dat"), bytesOf(3));
        // The channel file is written after PanelTest's setup, so the channels are loaded again to
        // put "Coast" in the Channels menu.
        w->Files().LoadChannelsDir();
    }
    // The write's result is not checked; only a failed open stops this helper.
    void put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // These return references to windows held by the main window's set of secondary windows, so
    // state carries over between calls in a test.
    TUMGR& mgr() { return *w->Windows().UMGR; }
    TFNEWN& rename() { return *w->Windows().FNEWN; }
    TFCOPY& copy() { return *w->Windows().FCOPY; }
    // Opens the manager from the File menu and lets its activation pass.
    void open(const char* item) {
        // The item is looked up by its object name, such as "MMANST" or "MMANCH", not by its
        // caption.
        w->MenuItem(QString::fromLatin1(item))->trigger();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // This gives the list's rows in their shown order, read from TFLB.
    QStringList listed() {
        QStringList names;
        for (int i = 0; i < mgr().TFLB->count(); ++i) names << mgr().TFLB->item(i)->text();
        return names;
    }
    QStringList channelCaptions() const {
        QStringList captions;
        // This gives the captions of the actions in the MChannels submenu, in their shown order.
        for (const QAction* a : w->MenuItem(QStringLiteral("MChannels"))->menu()->actions())
            captions << a->text();
        return captions;
    }
    // Copy and both move buttons must follow Rename's state, which is the value returned. Delete
    // is not among them, because it stays enabled without a selection.
    bool selectionButtonsEnabled() {
        const bool ren = mgr().SPREN->isEnabled();
        EXPECT_EQ(mgr().SPCOPY->isEnabled(), ren);
        EXPECT_EQ(mgr().SPMOVE2ST->isEnabled(), ren);
        EXPECT_EQ(mgr().SPMOVE2CH->isEnabled(), ren);
        return ren;
    }
    // Select fails when no row has this name, so a missing file stops the test.
    void select(const QString& name) { ASSERT_TRUE(mgr().Select(name)) << name.toStdString(); }
};

TEST_F(ManagerWindow, OpensOnEitherFolderWithTheMoveTowardsTheOther) {
    open("MMANST");
    EXPECT_TRUE(mgr().isVisible());
    EXPECT_EQ(mgr().windowTitle(), QStringLiteral("State manager"));
    // The tag is 0 for the states folder and 1 for the channels folder.
    EXPECT_EQ(mgr().Tag(), 0);
    EXPECT_EQ(listed(), QStringList({"14200.0-USB.dat", "8414.5-8416.5-USB-LSB.dat"}));
    EXPECT_FALSE(mgr().SPMOVE2CH->isHidden());
    // Only the move toward the other folder is shown.
    EXPECT_TRUE(mgr().SPMOVE2ST->isHidden());
    EXPECT_EQ(mgr().SPMOVE2CH->toolTip(), QStringLiteral("Move to channel"));
    EXPECT_EQ(mgr().SPREN->toolTip(), QStringLiteral("Rename"));
    EXPECT_EQ(mgr().BDONE->text(), QStringLiteral("&Done"));

    // Files that came meanwhile show: the list is read afresh on every opening.
    put(folders.ChannelsDir + QStringLiteral("Harbour.dat"), bytesOf(4));
    open("MMANCH");
    EXPECT_EQ(mgr().windowTitle(), QStringLiteral("Channel Manager"));
    EXPECT_EQ(mgr().Tag(), 1);
    EXPECT_EQ(listed(), QStringList({"Coast.dat", "Harbour.dat"}));
    EXPECT_FALSE(mgr().SPMOVE2ST->isHidden());
    EXPECT_TRUE(mgr().SPMOVE2CH->isHidden());
    // The manager opens while the radio is off.
    EXPECT_EQ(w->trx().KeyState, ksOff) << "works with the radio off";
}

TEST_F(ManagerWindow, SelectionEnablesTheButtonsUntilTheNextActivation) {
    open("MMANST");
    EXPECT_FALSE(selectionButtonsEnabled());
    EXPECT_TRUE(mgr().SPDEL1->isEnabled());
    select(QStringLiteral("14200.0-USB.dat"));
    EXPECT_TRUE(selectionButtonsEnabled());
    EXPECT_EQ(mgr().SelectedFile(), folders.StatesDir + QStringLiteral("14200.0-USB.dat"));
    // Sending WindowActivate directly reproduces the window being activated again, which drops the
    // selection buttons back to disabled.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&mgr(), &activate);
    EXPECT_FALSE(selectionButtonsEnabled());
    EXPECT_TRUE(mgr().SPDEL1->isEnabled());
    select(QStringLiteral("8414.5-8416.5-USB-LSB.dat"));
    EXPECT_TRUE(selectionButtonsEnabled());
    mgr().TFLB->clearSelection();
    EXPECT_FALSE(selectionButtonsEnabled());
}

TEST_F(ManagerWindow, DeleteAsksAndReadsTheListAfresh) {
    open("MMANST");
    // With nothing selected, the click asks no question.
    mgr().SPDEL1->click();  // nothing selected
    EXPECT_TRUE(dialogs.questions.empty());

    select(QStringLiteral("14200.0-USB.dat"));
    // Here a single answer is used for every question, not the queue used in the file tests.
    dialogs.answer = UserDialogs::Answer::No;
    mgr().SPDEL1->click();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, QStringLiteral("Are you sure?"));
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("Delete file '14200.0-USB.dat'?"));
    EXPECT_TRUE(QFileInfo::exists(folders.StatesDir + QStringLiteral("14200.0-USB.dat")));
    EXPECT_EQ(listed().size(), 2);

    dialogs.answer = UserDialogs::Answer::Yes;
    mgr().SPDEL1->click();
    EXPECT_FALSE(QFileInfo::exists(folders.StatesDir + QStringLiteral("14200.0-USB.dat")));
    EXPECT_EQ(listed(), QStringList({"8414.5-8416.5-USB-LSB.dat"}));
    // After a delete the list is read again and no row is selected.
    EXPECT_TRUE(mgr().SelectedFile().isEmpty());
}

TEST_F(ManagerWindow, RenameThroughItsDialog) {
    open("MMANST");
    select(QStringLiteral("14200.0-USB.dat"));
    mgr().SPREN->click();
    ASSERT_TRUE(rename().isVisible());
    EXPECT_EQ(rename().windowTitle(), QStringLiteral("Enter new name:"));
    EXPECT_EQ(rename().Edit()->text(), QStringLiteral("14200.0-USB.dat"));

    // A name that is taken: refused, the dialog stays, both files keep their bytes.
    rename().Edit()->setText(QStringLiteral("8414.5-8416.5-USB-LSB.dat"));
    // The taken name is refused with one "Rename failed" message, and the dialog stays open for
    // another name.
    rename().BRENClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Rename failed"));
    EXPECT_TRUE(rename().isVisible());
    EXPECT_EQ(contentOf(folders.StatesDir + QStringLiteral("14200.0-USB.dat")), bytesOf(1));
    EXPECT_EQ(contentOf(folders.StatesDir + QStringLiteral("8414.5-8416.5-USB-LSB.dat")), bytesOf(2));

    // The manager's selection moves meanwhile: the dialog still renames its own file.
    select(QStringLiteral("8414.5-8416.5-USB-LSB.dat"));
    rename().Edit()->setText(QStringLiteral("Home"));
    // Return in the edit does the same as the rename button.
    QTest::keyClick(rename().Edit(), Qt::Key_Return);
    EXPECT_FALSE(rename().isVisible());
    EXPECT_EQ(contentOf(folders.StatesDir + QStringLiteral("Home")), bytesOf(1)) << "no extension is added";
    EXPECT_EQ(listed(), QStringList({"8414.5-8416.5-USB-LSB.dat", "Home"}));
    // After the rename the list is read again, so nothing is selected.
    EXPECT_FALSE(selectionButtonsEnabled());

    // Cancel hides the dialog and drops the selection.
    select(QStringLiteral("Home"));
    mgr().SPREN->click();
    ASSERT_TRUE(rename().isVisible());
    // The Cancel button is found by its object name.
    rename().findChild<QPushButton*>(QStringLiteral("BCANC"))->click();
    EXPECT_FALSE(rename().isVisible());
    EXPECT_TRUE(mgr().SelectedFile().isEmpty());
    EXPECT_FALSE(selectionButtonsEnabled());
    EXPECT_EQ(listed(), QStringList({"8414.5-8416.5-USB-LSB.dat", "Home"}));
}

TEST_F(ManagerWindow, CopyThroughItsDialogWithNumberedNames) {
    open("MMANCH");
    select(QStringLiteral("Coast.dat"));
    mgr().SPCOPY->click();
    ASSERT_TRUE(copy().isVisible());
    EXPECT_EQ(copy().windowTitle(), QStringLiteral("Enter copy file name"));
    EXPECT_EQ(copy().Edit()->text(), QStringLiteral("Coast.dat"));
    // The unchanged name "Coast.dat" is taken, so the copy gets "Coast.dat - (copy 1)".
    copy().BCOPYClick();
    EXPECT_FALSE(copy().isVisible());
    EXPECT_EQ(listed(), QStringList({"Coast.dat", "Coast.dat - (copy 1)"}));

    select(QStringLiteral("Coast.dat"));
    mgr().SPCOPY->click();
    copy().BCOPYClick();
    EXPECT_EQ(listed(), QStringList({"Coast.dat", "Coast.dat - (copy 1)", "Coast.dat - (copy 2)"}));
    for (const char* name : {"Coast.dat - (copy 1)", "Coast.dat - (copy 2)"})
        EXPECT_EQ(contentOf(folders.ChannelsDir + QLatin1String(name)), bytesOf(3)) << name;

    // A copy that cannot be made: "Copy failed", the dialog stays for another try.
    select(QStringLiteral("Coast.dat"));
    mgr().SPCOPY->click();
    // An absolute path into a folder that does not exist makes the copy fail.
    copy().Edit()->setText(folders.ConfigDir + QStringLiteral("missing/Coast.dat"));
    copy().BCOPYClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Copy failed"));
    EXPECT_TRUE(copy().isVisible());
    copy().Edit()->setText(QStringLiteral("Coast 2.dat"));
    copy().BCOPYClick();
    EXPECT_FALSE(copy().isVisible());
    EXPECT_TRUE(listed().contains(QStringLiteral("Coast 2.dat")));

    // Copies without ".dat" are not channels; Done shows the one that is.
    mgr().BDONE->click();
    EXPECT_EQ(channelCaptions(), QStringList({"Coast", "Coast 2"}));
}

TEST_F(ManagerWindow, MovesBothWaysAndAsksBeforeReplacing) {
    open("MMANST");
    select(QStringLiteral("14200.0-USB.dat"));
    mgr().SPMOVE2CH->click();
    EXPECT_EQ(listed(), QStringList({"8414.5-8416.5-USB-LSB.dat"}));
    EXPECT_EQ(contentOf(folders.ChannelsDir + QStringLiteral("14200.0-USB.dat")), bytesOf(1));

    // Done in the state manager leaves the Channels menu as it was.
    mgr().BDONE->click();
    EXPECT_FALSE(mgr().isVisible());
    EXPECT_EQ(channelCaptions(), QStringList({"Coast"}));

    open("MMANCH");
    EXPECT_EQ(listed(), QStringList({"14200.0-USB.dat", "Coast.dat"}));
    // A file of the same name is put in the states folder, so the move back must ask before
    // replacing it.
    put(folders.StatesDir + QStringLiteral("Coast.dat"), bytesOf(9));
    select(QStringLiteral("Coast.dat"));
    dialogs.answer = UserDialogs::Answer::No;
    mgr().SPMOVE2ST->click();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(contentOf(folders.StatesDir + QStringLiteral("Coast.dat")), bytesOf(9)) << "kept on No";
    EXPECT_EQ(contentOf(folders.ChannelsDir + QStringLiteral("Coast.dat")), bytesOf(3));

    // The file is selected again before the second try.
    select(QStringLiteral("Coast.dat"));
    dialogs.answer = UserDialogs::Answer::Yes;
    mgr().SPMOVE2ST->click();
    EXPECT_EQ(contentOf(folders.StatesDir + QStringLiteral("Coast.dat")), bytesOf(3));
    EXPECT_FALSE(QFileInfo::exists(folders.ChannelsDir + QStringLiteral("Coast.dat")));
    EXPECT_EQ(listed(), QStringList({"14200.0-USB.dat"}));

    mgr().BDONE->click();
    // The channel manager's Done reads the folder again: Coast.dat has gone to the states folder
    // and only 14200.0-USB.dat remains.
    EXPECT_EQ(channelCaptions(), QStringList({"14200.0-USB"})) << "Done in the channel manager";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ManagerWindow, DoneAfterDeletingAChannelRemovesItFromTheMenu) {
    EXPECT_EQ(channelCaptions(), QStringList({"Coast"}));
    open("MMANCH");
    select(QStringLiteral("Coast.dat"));
    dialogs.answer = UserDialogs::Answer::Yes;
    mgr().SPDEL1->click();
    // Deleting a file leaves the menu unchanged until Done.
    EXPECT_EQ(channelCaptions(), QStringList({"Coast"})) << "only Done rebuilds the menu";
    mgr().BDONE->click();
    // An empty channels folder shows a single "No channels defined" item.
    EXPECT_EQ(channelCaptions(), QStringList({"No channels defined"}));

    // Closed through the window manager, it rebuilds the menu as well.
    put(folders.ChannelsDir + QStringLiteral("Pier.dat"), bytesOf(5));
    open("MMANCH");
    // Closing the window through close() rebuilds the menu just as Done does.
    mgr().close();
    EXPECT_FALSE(mgr().isVisible());
    EXPECT_EQ(channelCaptions(), QStringList({"Pier"}));
}

TEST_F(ManagerWindow, ScalesItsWidthAndListFontAndCentres) {
    for (const int m : {100, 150, 200}) {
        w->Config().FontMagnification = m;
        open("MMANST");
        const QSize screen = mgr().screen()->geometry().size();
        // The width scales as 254 * m / 100, giving 254, 381 and 508. The height stays at 190.
        EXPECT_EQ(mgr().width(), 254 * m / 100) << m;
        EXPECT_EQ(mgr().height(), 190) << m;
        // The list font is 14 * m / 100 pixels: 14, 21 and 28.
        EXPECT_EQ(mgr().TFLB->font().pixelSize(), 14 * m / 100) << m;
        // The window is centred on its screen with integer division, so any odd pixel goes to the
        // right and bottom.
        EXPECT_EQ(mgr().x(), (screen.width() - mgr().width()) / 2) << m;
        EXPECT_EQ(mgr().y(), (screen.height() - 190) / 2) << m;
        mgr().BDONE->click();
    }

    // The dialogs scale all three values.
    w->Config().FontMagnification = 150;
    open("MMANST");
    select(QStringLiteral("14200.0-USB.dat"));
    mgr().SPREN->click();
    // At 150 the rename dialog is 360 by 76, its edit font is 24 pixels, and it is centred on its
    // screen.
    EXPECT_EQ(rename().size(), QSize(360, 76));
    EXPECT_EQ(rename().Edit()->font().pixelSize(), 24);
    const QSize screen = rename().screen()->geometry().size();
    EXPECT_EQ(rename().pos(), QPoint((screen.width() - 360) / 2, (screen.height() - 76) / 2));
    // The copy dialog's definition, made at 120 pixels per inch, at this screen's.
    const TNameDialog::Design at96 = TFCOPY::DesignAt(96);
    EXPECT_EQ(at96.size, QSize(320, 54));
    EXPECT_EQ(at96.editFontHeight, 16);
    EXPECT_EQ(TFCOPY::DesignAt(120).size, QSize(400, 68));
    // The copy dialog's design size follows this screen's logical DPI, rounded to a whole number.
    EXPECT_EQ(copy().DesignSize(), TFCOPY::DesignAt(qRound(copy().screen()->logicalDotsPerInchY())).size);
}

}  // namespace
