// State, channel, last-state and own key files: reading and writing the 64-byte record,
// the upgrade of short files, failed writes, the channel list and the own key captions.
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "StateFileNames.h"
#include "StateFiles.h"
#include "Transceiver.h"

namespace {

// The 64-byte record that encodeRadioState makes, as bytes; files on disk are compared against it.
QByteArray bytesOf(const TRadioState& s) {
    const RadioStateImage image = encodeRadioState(s);
    return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

// state with its first bytes replaced by those of bytes.
TRadioState overlaid(const TRadioState& state, const QByteArray& bytes) {
    // Mirrors how a short file is read: its bytes replace the record's first bytes, and the rest
    // keeps state's values. A 60-byte file leaves the last 4 bytes, AntTXOff and Reserved among
    // them, from state. Bytes past 64 are ignored.
    RadioStateImage image = encodeRadioState(state);
    for (qsizetype i = 0; i < bytes.size() && i < 64; ++i) image[static_cast<std::size_t>(i)] = bytes[i];
    return decodeRadioState(image);
}

// A state with every field away from its default, the reserved bytes set.
TRadioState sampleState(int32_t rx = 7050500) {
    // rx lets a row write a record whose RXFreq is 0.
    TRadioState s;
    s.RXFreq = rx;
    s.TXFreq = 7052000;
    s.TuneStep = 100;
    s.BFOFreq = -1200;
    s.RXMode = modeLSB;
    s.TXMode = modeCW;
    s.Filter = filterNarrow;
    s.AGC = agcFast;
    s.RFAmp = true;
    s.AntAtt = true;
    s.Squelch = true;
    s.Sensitivity = 42;
    s.VolumeAtt = 17;
    s.PowerLevel = powerMedium;
    s.TXOn = true;
    s.Duplex = true;
    s.Dimmer = 2;
    s.ProgStep = 2500;
    s.AntTXOff = true;
    s.ProgStepOn = true;
    s.Reserved = {0xAB, 0xCD};
    return s;
}

TRadioState otherState() {
    // Differs from sampleState in RXFreq, AntTXOff and Reserved, so bytes taken from the wrong
    // source show up.
    TRadioState s;
    SetDefaultState(s);
    s.RXFreq = 3500000;
    s.AntTXOff = false;
    s.ProgStepOn = true;
    s.Reserved = {0x11, 0x22};
    return s;
}

class StateFilesTest : public ::testing::Test {
  protected:
    // Members are built in declaration order. radio needs link, panel and options; host binds to
    // radio.KeyState; files needs the folders, dialogs and host. The member list must keep this
    // order. panel serves as both the view and the actions.
    StateFilesTest()
        : radio(link, panel, panel, options),
          host(radio.KeyState),
          files(radio, home.folders, dialogs, host) {
        // Restores record the KeyState they find, so every test starts from a known one.
        radio.KeyState = ksNormal;
    }

    QString lastState() const { return home.folders.ConfigDir + QStringLiteral("LastState.dat"); }
    QString channel(const QString& name) const { return home.folders.ChannelsDir + name; }
    QString state(const QString& name) const { return home.folders.StatesDir + name; }

    TempHome home;
    RecordingLinkHost link;
    RecordingPanel panel;
    RadioOptions options;
    Transceiver radio;
    RecordingDialogs dialogs;
    RecordingStateHost host;
    StateFiles files;
};

// ---- LastState.dat ----

struct LastStateCase {
    const char* name;
    int fileBytes;         // -1: no file; else the sample state's first bytes, padded past 64
    int32_t sampleRX;      // RXFreq of the sample written
    bool priorRXZero;      // CurState before loading has RXFreq 0 (a first power-on)
    QStringList messages;  // the log
    // FromFile is the sample as written. Overlaid is the prior state under the file's bytes, and
    // PriorFixed is the prior state alone; both also get ProgStep 10000 and ProgStepOn false.
    // Defaults is SetDefaultState applied over the overlay.
    enum { FromFile, Overlaid, PriorFixed, Defaults } expected;
};

void PrintTo(const LastStateCase& c, std::ostream* os) {
    *os << c.name;
}

class LastStateLoading : public StateFilesTest, public ::testing::WithParamInterface<LastStateCase> {};

TEST_P(LastStateLoading, GivesTheStateTheLogAndTheFlags) {
    const LastStateCase& row = GetParam();
    const TRadioState sample = sampleState(row.sampleRX);
    QByteArray file = bytesOf(sample);
    // The 0x7f bytes after the record must be ignored when a long file is loaded.
    if (row.fileBytes > 64) file += QByteArray(row.fileBytes - 64, '\x7f');
    if (row.fileBytes >= 0) {
        // left(0) writes an empty file and left(60) a short one; a fileBytes of -1 writes no file.
        ASSERT_TRUE(writeAll(lastState(), file.left(row.fileBytes)));
    }

    // Only Reserved is set on the first choice, so its RXFreq is 0, as at a first power-on.
    const TRadioState prior = row.priorRXZero ? TRadioState{.Reserved = {0x11, 0x22}} : otherState();
    radio.CurState = prior;
    files.LoadLastState();

    TRadioState expected;
    switch (row.expected) {
        case LastStateCase::FromFile:
            expected = sample;
            break;
        case LastStateCase::Overlaid:
            expected = overlaid(prior, file.left(row.fileBytes));
            expected.ProgStep = 10000;
            expected.ProgStepOn = false;
            break;
        case LastStateCase::PriorFixed:
            expected = prior;
            expected.ProgStep = 10000;
            expected.ProgStepOn = false;
            break;
        case LastStateCase::Defaults:
            // A missing file gives max(-1, 0) = 0 bytes, so only the prior state is overlaid
            // before the defaults are applied.
            expected = overlaid(prior, file.left(std::max(row.fileBytes, 0)));
            SetDefaultState(expected);
            break;
    }
    EXPECT_EQ(radio.CurState, expected);
    // Every load, even to defaults, copies CurState into PrevState, hands its AGC to the host and
    // sets LastStateLoaded.
    EXPECT_EQ(radio.PrevState, radio.CurState);
    EXPECT_EQ(host.lastAGC, radio.CurState.AGC);
    EXPECT_EQ(radio.Step10Display, radio.CurState.TuneStep == 10);
    EXPECT_TRUE(files.LastStateLoaded);
    // The rows fix the exact log: ShortWithFrequency logs the update line twice,
    // ShortWithoutFrequency once.
    EXPECT_EQ(link.messages, row.messages);
    // Loading never rewrites the file.
    if (row.fileBytes >= 0) {
        EXPECT_EQ(readAll(lastState()), file.left(row.fileBytes));
    }
}

const QString loading = QStringLiteral("Loading last state from disk.");
const QString done = QStringLiteral("Done.");
const QString updated = QStringLiteral("Older state file LastState.dat updated to the current format.");
const QString cantRead = QStringLiteral("Can't read state file LastState.dat.");

INSTANTIATE_TEST_SUITE_P(
    Files, LastStateLoading,
    ::testing::Values(
        LastStateCase{"Missing",
                      -1,
                      7050500,
                      true,
                      {loading, QStringLiteral("No previous state found, using default."), done},
                      LastStateCase::Defaults},
        LastStateCase{"Exact", 64, 7050500, false, {loading, done}, LastStateCase::FromFile},
        LastStateCase{"Long", 100, 7050500, false, {loading, done}, LastStateCase::FromFile},
        LastStateCase{"ShortWithFrequency",
                      60,
                      7050500,
                      true,
                      {loading, updated, updated, done},
                      LastStateCase::Overlaid},
        LastStateCase{
            "ShortWithoutFrequency", 60, 0, false, {loading, updated, done}, LastStateCase::Defaults},
        LastStateCase{
            "EmptyAfterAPowerOn", 0, 7050500, false, {loading, cantRead, done}, LastStateCase::PriorFixed},
        LastStateCase{
            "EmptyAtFirstPowerOn", 0, 7050500, true, {loading, cantRead, done}, LastStateCase::Defaults}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateFilesTest, LastStateWithTenHertzStepShowsTwoDecimals) {
    TRadioState s = sampleState();
    s.TuneStep = 10;
    ASSERT_TRUE(writeAll(lastState(), bytesOf(s)));
    files.LoadLastState();
    EXPECT_TRUE(radio.Step10Display);
}

TEST_F(StateFilesTest, LastStateRoundTripKeepsTheReservedBytes) {
    // Saving writes exactly the encoded record, reserved bytes included. Loading it over another
    // state restores all of them.
    radio.CurState = sampleState();
    ASSERT_TRUE(files.SaveLastState());
    EXPECT_EQ(readAll(lastState()), bytesOf(sampleState()));
    radio.CurState = otherState();
    files.LoadLastState();
    EXPECT_EQ(radio.CurState, sampleState());
    EXPECT_EQ(radio.CurState.Reserved, (std::array<uint8_t, 2>{0xAB, 0xCD}));
    // A good save and load open no dialog box.
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(StateFilesTest, FailedLastStateWriteKeepsTheOldFileAndIsReported) {
    radio.CurState = otherState();
    ASSERT_TRUE(files.SaveLastState());
    const QStringList entries = folderEntries(home.folders.ConfigDir);
    radio.CurState = sampleState();
    {
        // 10 bytes is too few for the 64-byte record, so the write fails part-way. The limit ends
        // with the block.
        FileSizeLimit limit(10);
        EXPECT_FALSE(files.SaveLastState());
    }
    EXPECT_EQ(dialogs.boxTexts(), QStringList{QStringLiteral("Can't write last state file.")});
    // The old record is intact and the folder lists the same names, so no partial or temporary
    // file is left.
    EXPECT_EQ(readAll(lastState()), bytesOf(otherState()));
    EXPECT_EQ(folderEntries(home.folders.ConfigDir), entries);

    // Without ConfigDir the save fails as well and reports a second box.
    ASSERT_TRUE(QDir(home.folders.ConfigDir).removeRecursively());
    EXPECT_FALSE(files.SaveLastState());
    EXPECT_EQ(dialogs.boxes.size(), 2);
}

// ---- channels ----

class ChannelStoreAndRecall : public StateFilesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChannelStoreAndRecall, FindsTheFileByItsRealName) {
    // Each odd name must survive the save dialog, the menu and the load.
    const QString name = QString::fromUtf8(GetParam());
    radio.CurState = sampleState();
    dialogs.paths.push_back(channel(name + QStringLiteral(".dat")));
    // The save dialog answers with the queued path. The display texts build the proposed name,
    // here split RX/TX with LSB and CW.
    files.MSSTATEClick(StateFiles::SaveTarget::Channel, QStringLiteral("7050.5"), QStringLiteral("7052.0"));

    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    EXPECT_EQ(dialogs.fileDialogs[0].caption, QStringLiteral("Save Channel File"));
    EXPECT_EQ(dialogs.fileDialogs[0].folder, home.folders.ChannelsDir);
    EXPECT_EQ(dialogs.fileDialogs[0].proposedName, QStringLiteral("7050.5-7052.0-LSB-CW.dat"));
    EXPECT_EQ(dialogs.fileDialogs[0].filter, QStringLiteral("Channel files (*.dat)"));
    EXPECT_EQ(readAll(channel(name + QStringLiteral(".dat"))), bytesOf(sampleState()));

    // The menu was rebuilt with the channel shown as itself.
    ASSERT_EQ(host.shownChannels.size(), 1);
    const QList<ChannelItem> items = host.shownChannels[0];
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].name, name);
    // Qt menu captions treat & as a shortcut mark, so each & is doubled to show it; name and
    // fileName keep it as is.
    EXPECT_EQ(items[0].caption, QString(name).replace(QStringLiteral("&"), QStringLiteral("&&")));
    EXPECT_EQ(items[0].fileName, name + QStringLiteral(".dat"));

    radio.CurState = otherState();
    radio.PrevState = otherState();
    // Loading a channel sets both CurState and PrevState, restores once, then updates the panel in
    // this order and logs nothing.
    files.LoadChannel(items[0].fileName);
    EXPECT_EQ(radio.CurState, sampleState());
    EXPECT_EQ(radio.PrevState, sampleState());
    EXPECT_EQ(host.keyStatesAtRestore, QList<int>{ksNormal});
    EXPECT_EQ(panel.calls, (QStringList{"UpdatePanel", "EnableAllControls", "SetActiveButtons"}));
    EXPECT_TRUE(link.messages.isEmpty()) << link.messages.join(u'|').toStdString();
}

// Test names use the index, because these names hold characters GoogleTest does not accept in
// names.
INSTANTIATE_TEST_SUITE_P(OddNames, ChannelStoreAndRecall,
                         ::testing::Values("Ship&Shore", "&&", "with  spaces ", "Ünïcødé ключ 📻",
                                           "semi;colon's", ".hidden", "CHN.12-"),
                         [](const auto& info) { return "Name" + std::to_string(info.index); });

TEST_F(StateFilesTest, ChannelListIsSortedWithoutRegardToCase) {
    // Only names ending in lowercase .dat with something before it count. c.txt, C.DAT, d.Dat, the
    // bare .dat and the folder are left out, and A sorts before b.
    for (const char* n : {"b.dat", "A.dat", "c.txt", "C.DAT", "d.Dat", ".dat"})
        ASSERT_TRUE(writeAll(channel(QString::fromUtf8(n)), bytesOf(sampleState())));
    ASSERT_TRUE(QDir().mkpath(channel(QStringLiteral("folder.dat"))));
    QStringList names;
    for (const ChannelItem& item : files.LoadChannelsDir()) names << item.name;
    EXPECT_EQ(names, (QStringList{"A", "b"}));

    // Names equal apart from case: one item, always the same file.
    ASSERT_TRUE(writeAll(channel(QStringLiteral("B.dat")), bytesOf(otherState())));
    // b.dat and B.dat give one item, B, whose file is B.dat.
    const QList<ChannelItem> items = files.LoadChannelsDir();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].fileName, QStringLiteral("B.dat"));
    // Each LoadChannelsDir call shows its list to the host, and Channels() returns the last list.
    EXPECT_EQ(host.shownChannels.size(), 2);
    EXPECT_EQ(files.Channels(), items);
}

TEST_F(StateFilesTest, EmptyChannelFolderGivesOneItemWithoutAction) {
    // With no files the menu gets one caption item whose fileName is empty.
    files.MRELCHClick();
    ASSERT_EQ(host.shownChannels.size(), 1);
    ASSERT_EQ(host.shownChannels[0].size(), 1);
    EXPECT_EQ(host.shownChannels[0][0].caption, QStringLiteral("No channels defined"));
    EXPECT_TRUE(host.shownChannels[0][0].fileName.isEmpty());
}

TEST_F(StateFilesTest, MissingChannelSendsTheCurrentStateAgain) {
    radio.CurState = sampleState();
    radio.PrevState = otherState();
    // The restore still runs, and it starts from ksNormal. The ksChanMode it leaves is kept, and
    // CurState is resent and copied into PrevState.
    host.keyStateAfterRestore = ksChanMode;  // the restore of a channel state
    files.LoadChannel(QStringLiteral("gone.dat"));
    EXPECT_EQ(link.messages, QStringList{QStringLiteral("File not found.")});
    EXPECT_EQ(radio.CurState, sampleState());
    EXPECT_EQ(radio.PrevState, sampleState());
    EXPECT_EQ(host.keyStatesAtRestore, QList<int>{ksNormal});
    EXPECT_EQ(radio.KeyState, ksChanMode);
}

// The file code processes no events: the operation that loaded a file shows what it
// logged with its own next event pass.
TEST_F(StateFilesTest, LoadingLogsWithoutProcessingEvents) {
    // A 60-byte LastState, a missing channel and an empty channel each log at least one line, 5 or
    // more in all, while RunGUI is never called.
    ASSERT_TRUE(writeAll(lastState(), bytesOf(sampleState()).left(60)));
    ASSERT_TRUE(writeAll(channel(QStringLiteral("empty.dat")), QByteArray()));
    files.LoadLastState();
    files.LoadChannel(QStringLiteral("gone.dat"));
    files.LoadChannel(QStringLiteral("empty.dat"));
    EXPECT_GE(link.messages.size(), 5) << link.messages.join('|').toStdString();
    EXPECT_EQ(link.runGUI, 0);
}

// ---- older (short) files ----

TEST_F(StateFilesTest, ShortChannelFileIsUpgradedInPlace) {
    const QByteArray old = bytesOf(sampleState()).left(60);
    ASSERT_TRUE(writeAll(channel(QStringLiteral("old.dat")), old));
    radio.CurState = otherState();
    files.LoadChannel(QStringLiteral("old.dat"));
    // The 60 bytes overlay the prior state, and the file is rewritten as the full 64-byte record
    // of the result.
    const TRadioState expected = overlaid(otherState(), old);
    EXPECT_EQ(radio.CurState, expected);
    EXPECT_EQ(radio.CurState.AntTXOff, otherState().AntTXOff);  // the last 4 bytes kept their values
    EXPECT_EQ(radio.CurState.Reserved, otherState().Reserved);
    EXPECT_EQ(readAll(channel(QStringLiteral("old.dat"))), bytesOf(expected));
    EXPECT_EQ(link.messages,
              QStringList{QStringLiteral("Older state file old.dat updated to the current format.")});
    EXPECT_EQ(host.keyStatesAtRestore.size(), 1);
}

TEST_F(StateFilesTest, FailedUpgradeStopsWithoutTouchingStateOrFile) {
    const QByteArray old = bytesOf(sampleState()).left(60);
    ASSERT_TRUE(writeAll(channel(QStringLiteral("old.dat")), old));
    radio.CurState = otherState();
    radio.PrevState = otherState();
    {
        // 32 bytes stops the upgrade write part-way, and the load then ends before anything is
        // sent.
        FileSizeLimit limit(32);
        files.LoadChannel(QStringLiteral("old.dat"));
    }
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Can't write state file.")));
    EXPECT_EQ(radio.CurState, otherState());
    EXPECT_EQ(radio.PrevState, otherState());
    EXPECT_TRUE(host.keyStatesAtRestore.isEmpty());
    EXPECT_TRUE(panel.calls.isEmpty());
    EXPECT_EQ(readAll(channel(QStringLiteral("old.dat"))), old);
}

TEST_F(StateFilesTest, EmptyFileIsUnreadableAndNeverRewritten) {
    ASSERT_TRUE(writeAll(channel(QStringLiteral("empty.dat")), QByteArray()));
    radio.CurState = sampleState();
    files.LoadChannel(QStringLiteral("empty.dat"));
    EXPECT_EQ(link.messages, QStringList{QStringLiteral("Can't read state file empty.dat.")});
    EXPECT_EQ(radio.CurState, sampleState());
    EXPECT_EQ(host.keyStatesAtRestore.size(), 1);  // the channel item sends the state again
    EXPECT_EQ(QFileInfo(channel(QStringLiteral("empty.dat"))).size(), 0);

    // Chosen in the load dialog it ends the operation.
    ASSERT_TRUE(writeAll(state(QStringLiteral("empty.dat")), QByteArray()));
    dialogs.paths.push_back(state(QStringLiteral("empty.dat")));
    // Chosen from the load dialog, the empty file ends the operation with no restore.
    files.MLSTATEClick();
    EXPECT_EQ(host.keyStatesAtRestore.size(), 1);
    EXPECT_EQ(QFileInfo(state(QStringLiteral("empty.dat"))).size(), 0);
}

TEST_F(StateFilesTest, ShortFileOfAnotherNameIsUsedButNotRewritten) {
    // These 8 bytes overlay the first 8 of the current state. The file does not have the .dat
    // name, so it stays as it was.
    const QByteArray notes = "12345678";
    ASSERT_TRUE(writeAll(state(QStringLiteral("notes.txt")), notes));
    radio.CurState = otherState();
    dialogs.paths.push_back(state(QStringLiteral("notes.txt")));
    files.MLSTATEClick();
    EXPECT_EQ(readAll(state(QStringLiteral("notes.txt"))), notes);
    EXPECT_EQ(radio.CurState, overlaid(otherState(), notes));
    EXPECT_EQ(link.messages,
              QStringList{QStringLiteral("Older state file notes.txt read; it is not rewritten.")});
    EXPECT_EQ(host.keyStatesAtRestore.size(), 1);
}

// ---- File > Load state ----

TEST_F(StateFilesTest, LoadStateEndsInNormalAndLeavesPrevState) {
    // The host double leaves ksChanMode during the restore, yet KeyState ends as ksNormal. Unlike
    // a channel load, PrevState is not touched.
    ASSERT_TRUE(writeAll(state(QStringLiteral("s.dat")), bytesOf(sampleState())));
    radio.PrevState = otherState();
    host.keyStateAfterRestore = ksChanMode;
    dialogs.paths.push_back(state(QStringLiteral("s.dat")));
    files.MLSTATEClick();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    EXPECT_EQ(dialogs.fileDialogs[0].caption, QStringLiteral("Read state file"));
    EXPECT_EQ(dialogs.fileDialogs[0].folder, home.folders.StatesDir);
    EXPECT_EQ(dialogs.fileDialogs[0].filter, QStringLiteral("State files (*.dat);;All files (*)"));
    EXPECT_EQ(radio.CurState, sampleState());
    EXPECT_EQ(radio.PrevState, otherState());
    EXPECT_EQ(host.keyStatesAtRestore.size(), 1);
    EXPECT_EQ(radio.KeyState, ksNormal);
    EXPECT_EQ(panel.calls, (QStringList{"UpdatePanel", "EnableAllControls", "SetActiveButtons"}));
}

TEST_F(StateFilesTest, LoadStateCancelledOrMissingSendsNothing) {
    radio.CurState = sampleState();
    // With no queued path the dialog returns an empty name, taken as a cancel with no log line.
    files.MLSTATEClick();  // cancelled
    dialogs.paths.push_back(state(QStringLiteral("nowhere.dat")));
    files.MLSTATEClick();
    EXPECT_EQ(link.messages, QStringList{QStringLiteral("File not found.")});
    EXPECT_TRUE(host.keyStatesAtRestore.isEmpty());
    EXPECT_EQ(radio.CurState, sampleState());
}

// ---- File > Save state ----

TEST_F(StateFilesTest, SavedStateUnderAnOwnKeyNameLabelsTheKeyAtOnce) {
    radio.CurState = sampleState();
    // A name starting F500- relabels the 500 key at once with the text between the dash and .dat.
    dialogs.paths.push_back(state(QStringLiteral("F500-NAVTEX.dat")));
    files.MSSTATEClick(StateFiles::SaveTarget::State, QStringLiteral("7050.5"), QStringLiteral("7052.0"));
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    EXPECT_EQ(dialogs.fileDialogs[0].caption, QStringLiteral("Save state file"));
    EXPECT_EQ(dialogs.fileDialogs[0].folder, home.folders.StatesDir);
    EXPECT_EQ(dialogs.fileDialogs[0].filter, QStringLiteral("State files (*.dat)"));
    EXPECT_EQ(host.captions, QStringList{QStringLiteral("NAVTEX|2182")});
    EXPECT_TRUE(files.Own500Found);
    EXPECT_EQ(files.Own500File, QStringLiteral("F500-NAVTEX.dat"));
}

TEST_F(StateFilesTest, NameWithoutExtensionGetsDatAndAsksBeforeReplacing) {
    radio.CurState = sampleState();
    // A name without an extension gets .dat. The first save asks nothing because mine.dat did not
    // exist yet.
    dialogs.paths.push_back(state(QStringLiteral("mine")));
    files.MSSTATEClick(StateFiles::SaveTarget::State, QStringLiteral("7050.5"), QString());
    EXPECT_EQ(readAll(state(QStringLiteral("mine.dat"))), bytesOf(sampleState()));
    EXPECT_FALSE(QFile::exists(state(QStringLiteral("mine"))));
    EXPECT_TRUE(dialogs.questions.isEmpty());

    radio.CurState = otherState();
    dialogs.paths.push_back(state(QStringLiteral("mine")));
    // Now mine.dat exists, so the replace question is asked, and No leaves the first record in
    // place.
    dialogs.answers.push_back(UserDialogs::Answer::No);
    files.MSSTATEClick(StateFiles::SaveTarget::State, QStringLiteral("3500.0"), QString());
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0].text,
              QStringLiteral("mine.dat already exists.\nDo you want to replace it?"));
    EXPECT_EQ(readAll(state(QStringLiteral("mine.dat"))), bytesOf(sampleState()));
}

TEST_F(StateFilesTest, FailedSaveKeepsTheOldFileAndStillRebuildsTheMenu) {
    ASSERT_TRUE(writeAll(channel(QStringLiteral("mine.dat")), bytesOf(otherState())));
    radio.CurState = sampleState();
    dialogs.paths.push_back(channel(QStringLiteral("mine.dat")));
    {
        // 16 bytes stops the write. The old file stays and no other entry is left, yet the channel
        // menu is still rebuilt once.
        FileSizeLimit limit(16);
        files.MSSTATEClick(StateFiles::SaveTarget::Channel, QStringLiteral("7050.5"), QString());
    }
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Can't write state file.")));
    EXPECT_EQ(readAll(channel(QStringLiteral("mine.dat"))), bytesOf(otherState()));
    EXPECT_EQ(folderEntries(home.folders.ChannelsDir), QStringList{QStringLiteral("mine.dat")});
    EXPECT_EQ(host.shownChannels.size(), 1);
}

TEST_F(StateFilesTest, CancelledSaveDoesNothingMore) {
    // Neither target has a queued path, so nothing is written, listed or relabelled.
    files.MSSTATEClick(StateFiles::SaveTarget::Channel, QStringLiteral("7050.5"), QString());
    files.MSSTATEClick(StateFiles::SaveTarget::State, QStringLiteral("7050.5"), QString());
    EXPECT_TRUE(host.shownChannels.isEmpty());
    EXPECT_TRUE(host.captions.isEmpty());
    EXPECT_TRUE(folderEntries(home.folders.StatesDir).isEmpty());
}

// ---- proposed names ----

struct ProposedCase {
    const char* name;
    int32_t rx, tx, rxMode, txMode;
    bool txOn;
    const char* rxText;
    const char* txText;
    const char* expected;
};

void PrintTo(const ProposedCase& c, std::ostream* os) {
    *os << c.name;
}

class ProposedName : public ::testing::TestWithParam<ProposedCase> {};

// Only the fields the name uses are set, and rxText and txText take the place of the display
// texts.
TEST_P(ProposedName, FollowsTheDisplaysAndModes) {
    const ProposedCase& c = GetParam();
    TRadioState s;
    s.RXFreq = c.rx;
    s.TXFreq = c.tx;
    s.RXMode = c.rxMode;
    s.TXMode = c.txMode;
    s.TXOn = c.txOn;
    EXPECT_EQ(ProposedStateFileName(s, QString::fromUtf8(c.rxText), QString::fromUtf8(c.txText)),
              QString::fromUtf8(c.expected));
}

// Equal RX and TX give one frequency and one mode, and TXOn false adds TXOFF. A negative RXFreq is
// a channel, named by rxText with an empty tail, while 0 is no channel. Mode 42 gives an empty
// mode part, and with RX equal to TX only rxText is used, as 7000.00 shows.
INSTANTIATE_TEST_SUITE_P(States, ProposedName,
                         ::testing::Values(ProposedCase{"Simplex", 14200000, 14200000, modeUSB, modeUSB, true,
                                                        "14200.0", "14200.0", "14200.0-USB.dat"},
                                           ProposedCase{"TxOff", 14200000, 14200000, modeUSB, modeUSB, false,
                                                        "14200.0", "14200.0", "14200.0-TXOFF-USB.dat"},
                                           ProposedCase{"Split", 8414500, 8416500, modeUSB, modeLSB, true,
                                                        "8414.5", "8416.5", "8414.5-8416.5-USB-LSB.dat"},
                                           ProposedCase{"Channel", -12, 14200000, modeCW, modeAM, true,
                                                        "CHN.12", "14200.0", "CHN.12-.dat"},
                                           ProposedCase{"ZeroIsNoChannelHere", 0, 0, modeUSB, modeUSB, true,
                                                        "CHN.0", "CHN.0", "CHN.0-USB.dat"},
                                           ProposedCase{"KeyModes", 500000, 2182000, mode500, mode2182, true,
                                                        "500.0", "2182.0", "500.0-2182.0-500-2182.dat"},
                                           ProposedCase{"UnknownMode", 7000000, 7000000, 42, 42, true,
                                                        "7000.00", "7000.0", "7000.00-.dat"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- own key files ----

struct OwnKeyCase {
    const char* name;
    QStringList files;
    QString captions;  // "500 caption|2182 caption"
    QString file500;   // Own500File afterwards
};

void PrintTo(const OwnKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnKeyFiles : public StateFilesTest, public ::testing::WithParamInterface<OwnKeyCase> {};

TEST_P(OwnKeyFiles, LabelTheKeys) {
    const OwnKeyCase& c = GetParam();
    for (const QString& f : c.files) ASSERT_TRUE(writeAll(state(f), bytesOf(sampleState())));
    files.CheckOwnF();
    EXPECT_EQ(host.captions, QStringList{c.captions});
    EXPECT_EQ(files.Own500Found, !c.file500.isEmpty());
    EXPECT_EQ(files.Own500File, c.file500);
}

// Only uppercase F500-/F2182- names count, and the first by name wins. The label runs to the first
// .dat and is cut to 6 characters, an emoji counting as one. A found file with no label shows CH2
// or CH1, so F500-abc does too; when none is found the key shows 500 or 2182.
INSTANTIATE_TEST_SUITE_P(
    Folders, OwnKeyFiles,
    ::testing::Values(
        OwnKeyCase{"None", {"other.dat", "f500-lower.dat"}, "500|2182", ""},
        OwnKeyCase{"LongName", {"F500-LONGNAME.dat"}, "LONGNA|2182", "F500-LONGNAME.dat"},
        OwnKeyCase{"EmptyLabels", {"F500-.dat", "F2182-.dat"}, "CH2|CH1", "F500-.dat"},
        OwnKeyCase{"FirstByName", {"F500-B.dat", "F500-A.dat", "F2182-Z.dat"}, "A|Z", "F500-A.dat"},
        OwnKeyCase{"NoDat", {"F500-abc", "F2182-x.txt"}, "CH2|CH1", "F500-abc"},
        OwnKeyCase{"FirstDat", {"F2182-x.dat.dat"}, "500|x", ""},
        OwnKeyCase{
            "Unicode", {"F500-Ünïcødé📻.dat", "F2182-a📻b📻c📻d.dat"}, "Ünïcød|a📻b📻c📻", "F500-Ünïcødé📻.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateFilesTest, OwnKeyFileLoadsAndAVanishedOneKeepsTheState) {
    ASSERT_TRUE(writeAll(state(QStringLiteral("F2182-DISTRESS.dat")), bytesOf(sampleState())));
    files.CheckOwnF();
    ASSERT_TRUE(files.Own2182Found);
    radio.CurState = otherState();
    // The own 2182 key file is loaded into CurState.
    EXPECT_TRUE(files.LoadFFile(StateFiles::OwnKey::Key2182));
    EXPECT_EQ(radio.CurState, sampleState());

    ASSERT_TRUE(QFile::remove(state(QStringLiteral("F2182-DISTRESS.dat"))));
    radio.CurState = otherState();
    // A vanished file still returns true and leaves CurState as it was.
    EXPECT_TRUE(files.LoadFFile(StateFiles::OwnKey::Key2182));
    EXPECT_EQ(radio.CurState, otherState());

    // Looked up again: not found, the name keeps its old text.
    files.CheckOwnF();
    EXPECT_FALSE(files.Own2182Found);
    EXPECT_EQ(files.Own2182File, QStringLiteral("F2182-DISTRESS.dat"));
    EXPECT_EQ(host.captions.last(), QStringLiteral("500|2182"));
}

TEST_F(StateFilesTest, OwnKeyFileThatCannotBeUpgradedSendsNothing) {
    ASSERT_TRUE(writeAll(state(QStringLiteral("F500-OLD.dat")), bytesOf(sampleState()).left(40)));
    files.CheckOwnF();
    radio.CurState = otherState();
    // The limit holds until the test ends. 20 bytes stops the upgrade of the 40-byte file, so
    // LoadFFile returns false and sends nothing.
    FileSizeLimit limit(20);
    EXPECT_FALSE(files.LoadFFile(StateFiles::OwnKey::Key500));
    EXPECT_EQ(radio.CurState, otherState());
}

}  // namespace
