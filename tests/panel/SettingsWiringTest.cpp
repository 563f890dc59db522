// The main window bound to its settings and stored files: the Options menu's check
// marks show what Config.xml holds and write back what is chosen, the Channels menu
// lists the channel files and recalls the one chosen, and the 500 / 2182 keys show
// the names of their own files.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>

#include "PanelFixture.h"

namespace {

// Encodes a state into the byte image that .dat files hold. The exit test compares the last-state
// file against this same encoding.
QByteArray imageBytes(const TRadioState& s) {
    const RadioStateImage image = encodeRadioState(s);
    return QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size()));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT inside a void helper ends only the helper. The calling test goes on and fails later
    // on the missing file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Settings as a fresh reader of Config.xml finds them.
TConfig readBack(const UserFolders& folders, UserDialogs& dialogs) {
    // A new ConfigFile on the same folders reads Config.xml afresh, so the result shows what
    // reached the disk and not the window's copy in memory.
    TConfig c;
    ConfigFile file(c, folders, dialogs);
    file.ReadConfig();
    return c;
}

TEST_F(PanelTest, OptionMarksFollowTheFileAndClicksWriteItBack) {
    TConfig s = DefaultSettings();
    s.radio.MSHOWC = true;
    s.radio.SerSpeed = 300;
    s.MUSEUTC = false;
    s.LEDColor = QStringLiteral("red");
    s.FontMagnification = 150;
    // The window is built from these settings; the four matching items must be checked and four
    // others, from the same groups, unchecked.
    Make(s);
    for (const char* item : {"MSHOWC", "M300b", "MRed", "MMAG150"})
        EXPECT_TRUE(w->MenuItem(QString::fromLatin1(item))->isChecked()) << item;
    for (const char* item : {"MUSEUTC", "M2400B", "MYellow", "MMAG100"})
        EXPECT_FALSE(w->MenuItem(QString::fromLatin1(item))->isChecked()) << item;
    EXPECT_EQ(saves, 0) << "setting the marks runs no handler";
    // The serial link sees MSHOWC as set, so it works from the same settings object as the window.
    EXPECT_TRUE(w->trx().link().options().MSHOWC) << "the link reads the same settings";

    // A change that waits for the next save, then one that saves at once.
    w->MenuItem(QStringLiteral("MSHOWC"))->trigger();
    // MSHOWC changes in memory only and waits; the save caused by MUSEUTC writes it out along with
    // its own change.
    EXPECT_FALSE(w->Config().radio.MSHOWC);
    EXPECT_EQ(saves, 0);
    w->MenuItem(QStringLiteral("MUSEUTC"))->trigger();
    EXPECT_EQ(saves, 1);
    const TConfig onDisk = readBack(folders, dialogs);
    EXPECT_TRUE(onDisk.MUSEUTC);
    EXPECT_FALSE(onDisk.radio.MSHOWC) << "the waiting change went out with the save";
    EXPECT_EQ(onDisk.radio.SerSpeed, 300);

    w->MenuItem(QStringLiteral("M2400B"))->trigger();
    // M2400B saves at once, so a fresh read shows 2400 without any other save.
    EXPECT_EQ(readBack(folders, dialogs).radio.SerSpeed, 2400);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" / 2400"))) << "the caption follows a save";
}

TEST_F(PanelTest, ChannelsMenuListsTheFilesAndRecallsByTheRealName) {
    TRadioState channel;
    SetDefaultState(channel);
    channel.RXFreq = 7050000;
    channel.TXFreq = 7050000;
    channel.RXMode = modeLSB;
    channel.TXMode = modeLSB;
    // The & in the file name tests how menu text is escaped. The F500- prefix in the States folder
    // gives the 500 key its caption, Bridge.
    writeFile(folders.ChannelsDir + QStringLiteral("Ship&Shore.dat"), imageBytes(channel));
    writeFile(folders.ChannelsDir + QStringLiteral("Alpha.dat"), imageBytes(channel));
    writeFile(folders.StatesDir + QStringLiteral("F500-Bridge.dat"), imageBytes(channel));
    Make(DefaultSettings());

    const QList<QAction*> items = w->MenuItem(QStringLiteral("MChannels"))->menu()->actions();
    // Two channel files give two items in name order, with Alpha first. The file in the States
    // folder is not listed.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Ship&&Shore")) << "an & shows as itself";
    EXPECT_EQ(w->B500->LCaption()->text(), QStringLiteral("Bridge"));
    EXPECT_EQ(w->B2182->LCaption()->text(), QStringLiteral("2182"));

    w->trx().KeyState = ksNormal;
    // The radio is put in the normal state with default values, so a successful recall visibly
    // changes the frequency and mode.
    w->trx().SetDefaultState();
    // This item's text is "Ship&&Shore". The recall must open Ship&Shore.dat, the file's real
    // name, and not the escaped menu text.
    items[1]->trigger();
    EXPECT_EQ(w->trx().CurState.RXFreq, 7050000) << "the file is found by its own name";
    EXPECT_EQ(w->trx().CurState.RXMode, modeLSB);
    // After a recall, PrevState equals the recalled CurState.
    EXPECT_EQ(w->trx().PrevState, w->trx().CurState);
}

TEST_F(PanelTest, ChannelsMenuWithoutFilesSaysSoAndDoesNothing) {
    const QList<QAction*> items = w->MenuItem(QStringLiteral("MChannels"))->menu()->actions();
    // With no channel files the menu holds one placeholder item, and triggering it leaves the
    // radio state untouched.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("No channels defined"));
    const TRadioState before = w->trx().CurState;
    items[0]->trigger();
    EXPECT_EQ(w->trx().CurState, before);
}

}  // namespace
