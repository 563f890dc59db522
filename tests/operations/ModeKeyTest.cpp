// The mode keys beyond the normal state: the split choice during an RX or TX frequency
// entry (the side's letter sent by the ENTER action), the refusals, the entry machine's
// own ENTER taking over, and the 500 and 2182 keys with their own state files.

#include "KeysFixture.h"

namespace {

using cusim::Answer;
using namespace std::chrono_literals;

const QString CantSplit = QStringLiteral("Can't set that split mode.");

struct SplitCase {
    const char* name;
    PanelKey key;
    int keyState;
    int32_t rxMode, txMode;
    bool transmitting;
    std::string bytes;
    int32_t rxAfter, txAfter;
    int stateAfter;
    QStringList log;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const SplitCase SplitCases[] = {
    // name, key, entry state, RX and TX mode, transmitting -> bytes, RX and TX mode, state, log
    // The RX side, when the TX mode is a voice mode; R3E never.
    {"RXEntryUSBWithTXLSB", PanelKey::BUSB, ksRXFreq, modeLSB, modeLSB, false, ":X\rC", modeUSB, modeLSB, ksNormal, {}},
    {"RXEntryAMWithTXUSB", PanelKey::BAM, ksRXFreq, modeUSB, modeUSB, false, ":Z\rB", modeAM, modeUSB, ksNormal, {}},
    {"RXEntryLSBWithTXR3E", PanelKey::BLSB, ksRXFreq, modeR3E, modeR3E, false, ":Y\rC", modeLSB, modeR3E, ksNormal, {}},
    {"RXEntryUSBWithTXCW", PanelKey::BUSB, ksRXFreq, modeCW, modeCW, false, "", modeCW, modeCW, ksRXFreq, {CantSplit}},
    {"RXEntryR3ENever", PanelKey::BR3E, ksRXFreq, modeUSB, modeUSB, false, "", modeUSB, modeUSB, ksRXFreq, {CantSplit}},
    // The TX side, when the RX mode is USB, LSB or AM; R3E only with LSB or AM.
    {"TXEntryR3EWithRXLSB", PanelKey::BR3E, ksTXFreq, modeLSB, modeLSB, false, ";\\\rC", modeLSB, modeR3E, ksNormal, {}},
    {"TXEntryR3EWithRXAM", PanelKey::BR3E, ksTXFreq, modeAM, modeAM, false, ";\\\rB", modeAM, modeR3E, ksNormal, {}},
    {"TXEntryR3EWithRXUSB", PanelKey::BR3E, ksTXFreq, modeUSB, modeUSB, false, "", modeUSB, modeUSB, ksTXFreq, {CantSplit}},
    {"TXEntryUSBWithRXAM", PanelKey::BUSB, ksTXFreq, modeAM, modeAM, false, ";X\rB", modeAM, modeUSB, ksNormal, {}},
    {"TXEntryLSBWithRXR3E", PanelKey::BLSB, ksTXFreq, modeR3E, modeR3E, false, "", modeR3E, modeR3E, ksTXFreq, {CantSplit}},
    {"TXEntryAMWithRXCW", PanelKey::BAM, ksTXFreq, modeCW, modeCW, false, "", modeCW, modeCW, ksTXFreq, {CantSplit}},
    // A common entry takes no mode.
    {"CommonEntry", PanelKey::BLSB, ksRXTXFreq, modeUSB, modeUSB, false, "", modeUSB, modeUSB, ksRXTXFreq,
     {QStringLiteral("Mode change not allowed here.")}},
    // Transmitting only adds the note.
    {"WhileTransmitting", PanelKey::BLSB, ksRXFreq, modeUSB, modeUSB, true, ":Y\rC", modeLSB, modeUSB, ksNormal,
     {QStringLiteral("Note: you are transmitting.")}},
};
// clang-format on

class SplitChoice : public KeysTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitChoice, SendsOneSideOrRefuses) {
    const SplitCase& c = GetParam();
    powerOnAndKeep();
    startFrom([&c](Transceiver& t, FrontPanel&) {
        t.KeyState = c.keyState;
        t.CurState.RXMode = c.rxMode;
        t.CurState.TXMode = c.txMode;
        t.CurState.Transmitting = c.transmitting;
    });
    click(c.key);
    EXPECT_EQ(received(c.bytes.size()), printable(c.bytes));
    EXPECT_EQ(trx().CurState.RXMode, c.rxAfter);
    EXPECT_EQ(trx().CurState.TXMode, c.txAfter);
    EXPECT_EQ(trx().KeyState, c.stateAfter);
    EXPECT_EQ(display.log, c.log);
    EXPECT_EQ(display.calls.last(), QStringLiteral("SetActiveButtons")) << "ends with the key rules";
    EXPECT_FALSE(link().CmdBusy);
    expectUnitAgrees();
}

INSTANTIATE_TEST_SUITE_P(Keys, SplitChoice, ::testing::ValuesIn(SplitCases),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.name);
                         });

// The key chooses the side's letter and hands over to ENTER, which sends it; a mode
// change in the normal state empties both letters.
TEST_F(KeysTest, SplitChoiceSetsTheSideLetterForEnter) {
    powerOnAndKeep();
    startFrom([](Transceiver& t, FrontPanel&) {
        t.KeyState = ksTXFreq;
        t.CurState.RXMode = t.CurState.TXMode = modeLSB;
    });
    click(PanelKey::BAM);
    EXPECT_EQ(received(4), printable(";Z\rC"));
    EXPECT_EQ(trx().TXModeCmd, "Z");
    EXPECT_TRUE(trx().RXModeCmd.empty());
    EXPECT_EQ(trx().KeyState, ksNormal);

    trx().RXModeCmd = "Y";
    click(PanelKey::BUSB);
    EXPECT_TRUE(trx().RXModeCmd.empty());
    EXPECT_TRUE(trx().TXModeCmd.empty());
}

TEST_F(KeysTest, ASplitModeTheUnitDoesNotTakeIsReported) {
    powerOnAndKeep();
    startFrom([](Transceiver& t, FrontPanel&) { t.KeyState = ksRXFreq; });
    sim.scriptAnswer(1, Answer::Nak(), 5);
    click(PanelKey::BLSB);
    // Five tries of the RX key, then the end of the entry with its idle refresh.
    EXPECT_EQ(received(6), ":::::C");
    EXPECT_EQ(display.log, QStringList{QStringLiteral("Command failed.")});
    EXPECT_EQ(trx().KeyState, ksNormal);
    EXPECT_FALSE(link().CmdBusy);
}

TEST_F(KeysTest, CWEnablesTheFourFilterKeys) {
    powerOnAndKeep();
    startFrom({});
    click(PanelKey::BCW);
    for (const char* key : {"BWIDE", "BINTER", "BNAR", "BVNAR"})
        EXPECT_TRUE(display.calls.contains(QStringLiteral("SetKeyEnabled(%1,1)").arg(QLatin1String(key))))
            << key;
}

// ---- The own 500 and 2182 key files

class OwnKeyFiles : public KeysTest {
  protected:
    // A state of the user's: 8 364.0 kHz CW with NARROW, volume 30, speaker off.
    static TRadioState ownState(int32_t hz) {
        TRadioState s;
        SetDefaultState(s);
        s.RXFreq = s.TXFreq = hz;
        s.RXMode = s.TXMode = modeCW;
        s.Filter = filterNarrow;
        s.VolumeAtt = 30;
        s.Speaker = false;
        return s;
    }
};

TEST_F(OwnKeyFiles, TheKeySendsTheFileStateInsteadOfItsCommand) {
    writeState(folders.StatesDir + QStringLiteral("F500-Ship.dat"), ownState(8364000));
    writeState(folders.StatesDir + QStringLiteral("F2182-Harbour.dat"), ownState(2187500));
    powerOnAndKeep();
    ASSERT_TRUE(program->files.Own500Found);
    ASSERT_TRUE(program->files.Own2182Found);
    const struct {
        PanelKey key;
        QString found;
        std::string freq;
        int32_t hz;
    } cases[] = {
        {PanelKey::B500, QStringLiteral("Own 500 frequency found."), "083640", 8364000},
        {PanelKey::B2182, QStringLiteral("Own 2182 frequency found."), "021875", 2187500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found.toStdString());
        startFrom({});
        click(c.key);
        const std::string got = received();
        EXPECT_EQ(got.rfind(":;" + c.freq + "<0d>", 0), 0u) << "the restore of the file's state: " << got;
        EXPECT_EQ(got.find('`'), std::string::npos) << got;
        EXPECT_EQ(got.find('_'), std::string::npos) << got;
        EXPECT_NE(got.find("]D"), std::string::npos) << "CW with NARROW: " << got;
        EXPECT_NE(got.find("y30<0d>"), std::string::npos) << got;
        EXPECT_EQ(trx().CurState.RXFreq, c.hz);
        EXPECT_EQ(trx().CurState.RXMode, modeCW);
        ASSERT_FALSE(display.log.isEmpty());
        EXPECT_EQ(display.log.first(), c.found);
        EXPECT_EQ(display.log.last(), QStringLiteral("Done."));
        EXPECT_GT(refreshes(), 0);
        EXPECT_EQ(trx().KeyState, ksNormal);
        EXPECT_FALSE(link().CmdBusy);
        expectUnitAgrees();
    }

    // Refused like the key itself while another operation holds CmdBusy.
    startFrom({});
    link().CmdBusy = true;
    click(PanelKey::B500);
    EXPECT_EQ(received(), "");
    EXPECT_TRUE(display.log.isEmpty());
    link().CmdBusy = false;

    // And only in the normal state.
    startFrom([](Transceiver& t, FrontPanel&) { t.KeyState = ksRXFreq; });
    click(PanelKey::B2182);
    EXPECT_EQ(received(), "");
    EXPECT_TRUE(display.log.isEmpty());
}

TEST_F(OwnKeyFiles, WithoutOwnFilesTheKeysSendTheirCommands) {
    writeState(folders.StatesDir + QStringLiteral("F500-Ship.dat"), ownState(8364000));
    powerOnAndKeep();
    ASSERT_TRUE(program->files.Own500Found);
    ASSERT_FALSE(program->files.Own2182Found);
    startFrom({});
    click(PanelKey::B2182);
    EXPECT_EQ(received(1), "_");
    EXPECT_EQ(trx().CurState.RXMode, mode2182);
    EXPECT_TRUE(display.log.isEmpty());
}

}  // namespace
