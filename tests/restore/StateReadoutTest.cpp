// The state readout against the simulated unit (firmware 92.0): the decode of the
// 27-character reply as a table, the BFO read in CW, replies that are short, garbled
// or carry event bytes, and the firmware check.

#include "CuCommands.h"
#include "StateReply.h"
#include "TransceiverTestSupport.h"

using cusim::Answer;
using cusim::UnitState;

namespace {

// The reference state reply, 27 characters: two framing characters, six RX and six TX digits in
// 100 Hz units ("142000" reads as 14200000 Hz), twelve characters of codes from index 14 (the mode
// code), and the end mark ">".
const std::string referenceReply = "*Y142000142000050121500000>";

// The unit state that stateReplyOf turns into referenceReply: a default UnitState with volume 0x50
// and the 100 Hz rate. The StateReplyOf test checks this, so cases that only change this unit
// start from the reference reply.
UnitState referenceUnit() {
    UnitState u;
    u.volume = 0x50;
    u.rate = cusim::UnitRate::Hz100;
    return u;
}

// What the panel had before the readout: every field the reply carries differs.
TRadioState before() {
    // Each field differs from what the reference reply decodes to, so a check can tell a field the
    // readout wrote from one it left alone.
    TRadioState s;
    SetDefaultState(s);
    s.RXFreq = 7000000;
    s.TXFreq = 7100000;
    s.RXMode = s.TXMode = modeLSB;
    s.VolumeAtt = 7;
    s.TuneStep = 1000;
    s.Speaker = false;
    s.TXOn = false;
    s.Dimmer = 1;
    s.Filter = filterNone;
    s.AGC = agcOff;
    s.PowerLevel = powerLow;
    s.RFAmp = s.AntAtt = s.Duplex = s.Squelch = true;
    s.ProgStep = 2500;
    return s;
}

// The ACK bytes the program sends to read a reply of count characters, one more than count.
// stateRead is the whole exchange for the state reply: ")" and then these ACKs.
const std::string pulls(std::size_t count) {
    return std::string(count + 1, '\x06');
}
const std::string stateRead = ")" + pulls(cu::replyLenState);

struct ReadoutCase {
    const char* name;
    std::function<void(UnitState&)> unit;  // changes to the reference unit
    std::string reply;                     // the reply as it stands, instead of the unit's
    cusim::ReplyEdit edit;                 // applied to the reply on its way
    // Runs after CurState is set to before(), so it can change the starting state, KeyState or the
    // options.
    std::function<void(Transceiver&, RadioOptions&)> setUp;
    // Gets the state and the transceiver after LoadStateFromCU; it checks only the fields the case
    // is about.
    std::function<void(const TRadioState&, const Transceiver&)> check;
    std::string after;  // what the unit got after the state read
    QStringList log;    // between "Loading state from CU8000." and "Done."
};

// The check for rejected replies: the whole state must still equal before(), so a bad reply writes
// no field, not even the ones decoded before the bad character.
void unchanged(const TRadioState& s, const Transceiver&) {
    EXPECT_EQ(s, before());
}
// The only line logged between the framing lines when a reply is rejected.
const QStringList readError = {QStringLiteral("Error reading current state.")};

// "after" holds the commands sent once the reply is decoded. In these cases "C" follows an
// intermediate filter, "B" the wide filter forced by AM, and "S" low power. It is empty when the
// filter action is not sent.
const ReadoutCase readoutCases[] = {
    {"Reference",
     nullptr,
     referenceReply,
     nullptr,
     nullptr,
     [](const TRadioState& s, const Transceiver& tr) {
         EXPECT_EQ(s.RXFreq, 14200000);
         EXPECT_EQ(s.TXFreq, 14200000);
         EXPECT_EQ(s.RXMode, modeUSB);
         EXPECT_EQ(s.TXMode, modeUSB);
         EXPECT_EQ(s.VolumeAtt, 42);
         EXPECT_EQ(s.TuneStep, 100);
         EXPECT_TRUE(s.Speaker);
         EXPECT_TRUE(s.TXOn);
         EXPECT_FALSE(s.AntTXOff);
         EXPECT_EQ(s.Dimmer, 5);
         EXPECT_EQ(s.Filter, filterInter);
         EXPECT_EQ(s.AGC, agcSlow);
         EXPECT_FALSE(s.RFAmp || s.AntAtt || s.Duplex || s.Squelch);
         EXPECT_EQ(s.PowerLevel, powerFull);
         // Neither value is in the reply, and the BFO is read only in CW, so both keep their
         // before() values.
         EXPECT_EQ(s.BFOFreq, before().BFOFreq);
         EXPECT_EQ(s.ProgStep, before().ProgStep);
         EXPECT_FALSE(tr.Step10Display);
         EXPECT_EQ(tr.KeyState, ksNormal);
     },
     "C",
     {}},
    {"AMTakesTheWideFilter",
     [](UnitState& u) {
         // The reply says narrow, but AM takes the wide filter, so "B" is sent.
         u.rxMode = u.txMode = cusim::UnitMode::AM;
         u.filter = cusim::UnitFilter::Narrow;
     },
     "",
     nullptr,
     nullptr,
     [](const TRadioState& s, const Transceiver&) { EXPECT_EQ(s.Filter, filterWide); },
     "B",
     {}},
    {"OutsideNormalTheDecodedFilterStays",
     [](UnitState& u) { u.filter = cusim::UnitFilter::Narrow; },
     "",
     nullptr,
     [](Transceiver& tr, RadioOptions&) { tr.KeyState = ksChanMode; },
     [](const TRadioState& s, const Transceiver& tr) {
         // With KeyState outside ksNormal the filter action is not taken: the decoded narrow
         // filter stays and nothing follows the state read.
         EXPECT_EQ(s.Filter, filterNarrow);
         EXPECT_EQ(tr.KeyState, ksChanMode);
     },
     "",
     {}},
    {"SwitchesAndCodes",
     [](UnitState& u) {
         // 16050 and 999999 hundreds of Hz give 1605000 Hz and 99999900 Hz, the ends of the
         // six-digit field.
         u.rxFreq100Hz = 16050;
         u.txFreq100Hz = 999999;
         u.volume = 0xFF;
         u.rate = cusim::UnitRate::Hz10;
         u.speaker = false;
         u.dimmer = 0;
         u.filter = cusim::UnitFilter::None;
         u.agc = cusim::UnitAGC::Fast;
         u.rfAmp = u.antAtt = u.duplex = u.squelch = true;
         u.power = cusim::UnitPower::Medium;
         u.lowPowerLamp = u.currentLamp = true;
     },
     "",
     nullptr,
     nullptr,
     [](const TRadioState& s, const Transceiver& tr) {
         EXPECT_EQ(s.RXFreq, 1605000);
         EXPECT_EQ(s.TXFreq, 99999900);
         EXPECT_EQ(s.VolumeAtt, 135);
         EXPECT_EQ(s.TuneStep, 10);
         EXPECT_TRUE(tr.Step10Display);
         EXPECT_FALSE(s.Speaker);
         EXPECT_EQ(s.Dimmer, 0);
         EXPECT_EQ(s.Filter, filterInter);  // the USB action replaced "none"
         EXPECT_EQ(s.AGC, agcFast);
         EXPECT_TRUE(s.RFAmp && s.AntAtt && s.Duplex && s.Squelch);
         EXPECT_EQ(s.PowerLevel, powerMedium);
     },
     "C",
     {}},
    {"ProgrammableRateWithStepOn",
     [](UnitState& u) { u.rate = cusim::UnitRate::Programmable; },
     "",
     nullptr,
     [](Transceiver& tr, RadioOptions&) { tr.CurState.ProgStepOn = true; },
     [](const TRadioState& s, const Transceiver&) { EXPECT_EQ(s.TuneStep, 2500); },
     "C",
     {}},
    {"ProgrammableRateUnknown",
     [](UnitState& u) { u.rate = cusim::UnitRate::Programmable; },
     "",
     nullptr,
     nullptr,
     [](const TRadioState& s, const Transceiver&) { EXPECT_EQ(s.TuneStep, -1); },
     "C",
     {}},
    {"AntennaOffBeforeTheRest",
     [](UnitState& u) {
         // With the antenna off for TX, KeyState becomes ksAntOff and no filter command follows.
         u.antTXOff = true;
         u.txOn = false;
     },
     "",
     nullptr,
     nullptr,
     [](const TRadioState& s, const Transceiver& tr) {
         EXPECT_TRUE(s.AntTXOff);
         EXPECT_FALSE(s.TXOn);
         EXPECT_EQ(tr.KeyState, ksAntOff);
         EXPECT_EQ(s.Filter, filterInter);  // decoded; the filter action refused
     },
     "",
     {}},
    {"AlwaysLowPower",
     [](UnitState& u) { u.power = cusim::UnitPower::Full; },
     "",
     nullptr,
     [](Transceiver&, RadioOptions& o) { o.MALWLP = true; },
     [](const TRadioState& s, const Transceiver&) { EXPECT_EQ(s.PowerLevel, powerLow); },
     "CS",
     {}},
    // Unlisted codes: logged, the field keeps its value, the decode goes on.
    {"UnlistedCodes",
     nullptr,
     "*Y142000142000G50901597050>",
     nullptr,
     nullptr,
     [](const TRadioState& s, const Transceiver&) {
         // Each field with an unlisted code keeps its before() value. The frequency, which is
         // valid, is still decoded.
         EXPECT_EQ(s.RXMode, modeLSB);
         EXPECT_EQ(s.TuneStep, 1000);
         EXPECT_FALSE(s.Speaker);
         EXPECT_EQ(s.Filter, filterInter);  // the LSB action
         EXPECT_EQ(s.AGC, agcOff);
         EXPECT_EQ(s.PowerLevel, powerLow);
         EXPECT_EQ(s.RXFreq, 14200000);
     },
     "C",
     {QStringLiteral("Mode = G"), QStringLiteral("Rate = 9"), QStringLiteral("Found SPKR bits = 00"),
      QStringLiteral("Filter = 9"), QStringLiteral("AGC = 7"), QStringLiteral("Power = 5")}},
    {"SpeakerBitsElevenAndModeSeven",
     nullptr,
     "*Y142000142000750131500000>",
     nullptr,
     nullptr,
     [](const TRadioState& s, const Transceiver&) {
         // Mode code 7 and speaker bits 11 are both logged, and RXMode and Speaker keep their
         // before() values.
         EXPECT_EQ(s.RXMode, modeLSB);
         EXPECT_FALSE(s.Speaker);
     },
     "C",
     {QStringLiteral("Mode 7, record it!"), QStringLiteral("Found SPKR bits = 11")}},
    // Event bytes between reply characters are passed over.
    {"InterleavedEventBytes",
     nullptr,
     referenceReply,
     cusim::edit::Interleave(3, "xz"),
     nullptr,
     [](const TRadioState& s, const Transceiver&) { EXPECT_EQ(s.VolumeAtt, 42); },
     "C",
     {}},
    // Short, unframed or garbled replies change nothing.
    {"ShortReply", nullptr, referenceReply, cusim::edit::Truncate(26), nullptr, unchanged, "", readError},
    {"NoEndMark", nullptr, "*Y142000142000050121500000<", nullptr, nullptr, unchanged, "", readError},
    {"WrongSecondMark", nullptr, "*Z142000142000050121500000>", nullptr, nullptr, unchanged, "", readError},
    {"LetterInRXFrequency", nullptr, "*Y14A000142000050121500000>", nullptr, nullptr, unchanged, "",
     readError},
    {"SignInTXFrequency", nullptr, "*Y142000-42000050121500000>", nullptr, nullptr, unchanged, "", readError},
    {"VolumeNotHex", nullptr, "*Y1420001420000G0121500000>", nullptr, nullptr, unchanged, "", readError},
    {"DimmerNotADigit", nullptr, "*Y142000142000050121:00000>", nullptr, nullptr, unchanged, "", readError},
};

// Lets GoogleTest print a case by its name in failure messages.
void PrintTo(const ReadoutCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadoutCaseTest : public TransceiverTest, public ::testing::WithParamInterface<ReadoutCase> {};

}  // namespace

TEST_P(ReadoutCaseTest, DecodesTheReply) {
    const ReadoutCase& c = GetParam();
    UnitState unit = referenceUnit();
    if (c.unit) c.unit(unit);
    // An empty reply in a case means the reply is built from the edited reference unit.
    const std::string reply = c.reply.empty() ? cusim::stateReplyOf(unit) : c.reply;
    sim.update([&](cusim::UnitModel& m) { m.stateReply = reply; });
    // The edit changes the reply on its way to the program, for example by interleaving bytes or
    // truncating it.
    if (c.edit) sim.editReply(1, c.edit);
    // The starting state is set before setUp, so setUp can change it.
    tr.CurState = before();
    if (c.setUp) c.setUp(tr, options);

    tr.LoadStateFromCU();

    c.check(tr.CurState, tr);
    // The program must send exactly the state read and then the case's after bytes, nothing more.
    EXPECT_EQ(received(stateRead.size() + c.after.size()), printable(stateRead + c.after));
    // Every case, including a rejected reply, is framed by the loading line and "Done.".
    QStringList log = {QStringLiteral("Loading state from CU8000.")};
    log += c.log;
    log += QStringLiteral("Done.");
    EXPECT_EQ(host.log, log);
    EXPECT_FALSE(tr.link().CmdBusy);
    // The panel's flashing is held for the whole readout: HoldFlash is the first panel call and
    // ReleaseFlash the last.
    ASSERT_FALSE(panel.calls.empty());
    EXPECT_EQ(panel.calls.front(), "HoldFlash");
    EXPECT_EQ(panel.calls.back(), "ReleaseFlash");
}

INSTANTIATE_TEST_SUITE_P(Readout, ReadoutCaseTest, ::testing::ValuesIn(readoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The model's default reply and referenceReply are both stateReplyOf outputs, so the builder and
// the decoder agree on the layout.
TEST(StateReplyOf, BuildsTheReplyOfAState) {
    EXPECT_EQ(cusim::stateReplyOf(UnitState{}), cusim::UnitModel::defaultStateReply);
    EXPECT_EQ(cusim::stateReplyOf(referenceUnit()), referenceReply);
}

// Codes 0 to 6 give the same mode for RX and TX, and codes 8 to F give split pairs. Code 7 is left
// out here because it is only logged.
TEST_F(TransceiverTest, ReadoutModeCodes) {
    struct Row {
        char code;
        int32_t rx, tx;
    };
    const Row rows[] = {
        {'0', modeUSB, modeUSB}, {'1', modeR3E, modeR3E},     {'2', modeAM, modeAM},   {'3', modeCW, modeCW},
        {'4', modeMCW, modeMCW}, {'5', modeTELEX, modeTELEX}, {'6', modeLSB, modeLSB}, {'8', modeAM, modeUSB},
        {'9', modeLSB, modeUSB}, {'A', modeAM, modeR3E},      {'B', modeLSB, modeR3E}, {'C', modeUSB, modeAM},
        {'D', modeLSB, modeAM},  {'E', modeUSB, modeLSB},     {'F', modeAM, modeLSB},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        std::string reply = referenceReply;
        reply[14] = row.code;
        sim.update([&](cusim::UnitModel& m) { m.stateReply = reply; });
        // Both modes are cleared first, so each row must write both of them.
        tr.CurState.RXMode = tr.CurState.TXMode = 0;
        tr.LoadStateFromCU();
        EXPECT_EQ(tr.CurState.RXMode, row.rx);
        EXPECT_EQ(tr.CurState.TXMode, row.tx);
    }
}

TEST_F(TransceiverTest, ReadoutReadsTheBFOInCW) {
    struct Row {
        const char* name;
        std::string bfoReply;
        int32_t bfo;
        QStringList log;
    };
    const Row rows[] = {
        {"Number", "+15", 1500, {}},
        {"Negative", "-03", -300, {}},
        {"NotANumber",
         "+1A",
         800,
         {QStringLiteral("BFO frequency invalid."), QStringLiteral("Using stored BFO frequency.")}},
        // One character does not come (1.6 s): the stored BFO stays without a message.
        {"TwoCharacters", "+1", 800, {}},
    };
    UnitState unit = referenceUnit();
    unit.rxMode = unit.txMode = cusim::UnitMode::CW;
    sim.update([&](cusim::UnitModel& m) { m.stateReply = cusim::stateReplyOf(unit); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim.clearRecord();
        host.log.clear();
        sim.setReply(std::string(cu::cmdReadBFO), row.bfoReply);
        // The stored BFO is set back to 800 for each row, so the failing rows can show that it
        // stays.
        tr.CurState.BFOFreq = 800;

        tr.LoadStateFromCU();

        EXPECT_EQ(tr.CurState.BFOFreq, row.bfo);
        EXPECT_EQ(tr.CurState.RXMode, modeCW);
        // The BFO read, CR to end the display, then the filter and AGC just read.
        EXPECT_EQ(received(), printable(stateRead + "244\r" + pulls(cu::replyLenBFO) + "\rCL"));
        QStringList log = {QStringLiteral("Loading state from CU8000."),
                           QStringLiteral("Reading BFO frequency.")};
        log += row.log;
        log += QStringLiteral("Done.");
        EXPECT_EQ(host.log, log);
    }
}

// The unit answers NAK to ")" five times: the program tries five times, logs the failure without
// "Done.", changes no field and still releases the flash.
TEST_F(TransceiverTest, ReadoutSendFails) {
    tr.CurState = before();
    sim.scriptAnswer(1, Answer::Nak(), 5);
    tr.LoadStateFromCU();
    EXPECT_EQ(received(), ")))))");
    EXPECT_EQ(host.log,
              QStringList({QStringLiteral("Loading state from CU8000."), QStringLiteral("Command failed.")}));
    EXPECT_EQ(tr.CurState, before());
    EXPECT_FALSE(tr.link().CmdBusy);
    EXPECT_EQ(panel.calls.back(), "ReleaseFlash");
}

TEST_F(TransceiverTest, FirmwareCheckBothWays) {
    struct Row {
        const char* name;
        std::string version;
        bool ticked;  // the check mark as the click left it
        bool found;   // the option ticked afterwards
        std::string bytes;
        QStringList log;
        std::vector<std::string> calls;
    };
    // Reading the version: the command, ACKs for the reply, and a closing CR.
    const std::string versionRead = "246\r" + pulls(cu::replyLenVersion) + "\r";
    const Row rows[] = {
        {"Found",
         "*CU8000-92.0>",
         true,
         true,
         versionRead + "CL",
         {QStringLiteral("OK, CU8000 V92.0 found.")},
         {"SetMREREADCONFEnabled(1)"}},
        {"NotFound",
         "*CU8000-91.5>",
         true,
         false,
         versionRead + "CL",
         {QStringLiteral("CU8000 V92.0 NOT found.")},
         {"SetMCU920Checked(0)", "SetMREREADCONFEnabled(0)"}},
        {"Unticked", "*CU8000-92.0>", false, false, "CL", {}, {"SetMREREADCONFEnabled(0)"}},
    };
    // Filter intermediate, so each row ends with "C" and then "L", just as the readout ends.
    tr.CurState.Filter = filterInter;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim.clearRecord();
        host.log.clear();
        panel.calls.clear();
        sim.update([&](cusim::UnitModel& m) { m.cuVersion = row.version; });
        // The option as the click left it. The check runs only when the option is ticked.
        // Unticked, nothing is read or logged and the reread menu is disabled.
        options.MCU920 = row.ticked;

        tr.MCU920Click();

        EXPECT_EQ(options.MCU920, row.found);
        EXPECT_EQ(received(), printable(row.bytes));
        EXPECT_EQ(host.log, row.log);
        EXPECT_EQ(panel.calls, row.calls);
    }
}

TEST_F(TransceiverTest, ReReadConfigurationMenu) {
    // Without the version 92.0 option, the reread is refused with a message and no byte goes to
    // the unit.
    tr.MREREADCONFClick();
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Only available in CU8000 V92.0.")});
    EXPECT_EQ(sim.receivedCount(), 0u);

    host.log.clear();
    options.MCU920 = true;
    sim.update([&](cusim::UnitModel& m) { m.stateReply = referenceReply; });
    tr.MREREADCONFClick();
    EXPECT_EQ(tr.CurState.VolumeAtt, 42);
    EXPECT_EQ(host.log.back(), QStringLiteral("Done."));
    // This assumes at least three panel calls. The reread ends by updating the panel and
    // redisplaying both frequencies.
    const std::vector<std::string> tail(panel.calls.end() - 3, panel.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"UpdatePanel", "DispRXf(1)", "DispTXf(1)"}));
}

TEST_F(TransceiverTest, ProgrammableTuneStepFromTheOptionRegister) {
    // The register values the check accepts (the 16 and 48 rows) and those it rejects.
    const std::pair<const char*, bool> rows[] = {{"00000016", true},
                                                 {"00000048", true},
                                                 {"00000000", false},
                                                 {"0000001A", false},
                                                 {"00000032", false}};
    for (const auto& [value, set] : rows) {
        SCOPED_TRACE(value);
        sim.update([&](cusim::UnitModel& m) { m.optionRegister = value; });
        EXPECT_EQ(tr.CheckProgrammableTuneStep(), set);
    }
    // One register read: the command "279\r" and the ACKs for the reply. Five rows give five reads
    // back to back.
    const std::string read = "279\r" + pulls(cu::replyLenOptionReg);
    EXPECT_EQ(received(std::size(rows) * read.size()), printable(read + read + read + read + read));
    sim.clearRecord();
    // The unit answers NAK to the command's first character five times. The check sends "2" five
    // times, logs that the register could not be read, and returns false.
    sim.scriptAnswer(1, Answer::Nak(), 5);
    EXPECT_FALSE(tr.CheckProgrammableTuneStep());
    EXPECT_EQ(received(), "22222");
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Unable to read option register.")});
}
