// The entry machine as a table: set-up, key tokens -> the bytes the unit received,
// KeyState, the displays and the log (as a subsequence). Bytes are those of the keys
// only; the refresh that ends an entry on a USB panel adds the INTERMEDIATE filter
// ("C") when the panel is idle again.

#include "EntryFixture.h"

namespace {

using namespace std::chrono_literals;

// One table row: the set-up words for prepare, the key tokens pressed in order, the unit's
// expected bytes, the KeyState afterwards, the two display texts, the log lines and an optional
// extra check. A row fills its fields in declaration order, so check may be left out and then
// stays null.
struct EntryRow {
    // The instantiation uses this as the test's name, so each row needs its own name made of
    // letters and digits only.
    const char* name;
    // Space-separated words handed to prepare. An empty string means a plain power-on with the
    // fixture's defaults, where CurState's RX and TX are both 14 200 000 Hz, as the
    // unchanged-frequency checks show.
    const char* setup;
    // Tokens in the fixture's notation. A STATE=n word here is not pressed: the test body applies
    // it to KeyState before any key.
    const char* keys;
    // What the unit received after the set-up; a trailing "*" matches any rest.
    std::string bytes;
    // Compared exactly once every key has been pressed.
    int keyState;
    const char* rx;  // the RX display's last text ("<RX>": the radio state shown); null: any
    const char* tx;
    // Lines that must appear in the log in this order, with any other lines allowed between them.
    // An empty list always passes.
    QStringList log;
    // Runs last, after the bytes, state, displays and log have been checked. Null skips it.
    std::function<void(EntryTest&)> check = nullptr;
};

// Shared texts, so that rows and their checks compare the very same strings.
const QString RXCant = QStringLiteral("RX can't tune to that frequency.");
const QString TXCant = QStringLiteral("TX can't tune to that frequency.");
const QString InvalidChannel = QStringLiteral("Invalid channel number.");
const QString NormalMode = QStringLiteral("Normal mode.");

// Compares both of CurState's frequencies. A negative value is a channel number in the set-up
// notation, so a row left on channel 5 on both sides expects (-5, -5).
void expectFreqs(EntryTest& t, int32_t rx, int32_t tx) {
    EXPECT_EQ(t.trx().CurState.RXFreq, rx);
    EXPECT_EQ(t.trx().CurState.TXFreq, tx);
}

// Frequencies are typed in 100 Hz units and sent as six zero-padded digits. For example, "7 0 5 0
// 0" is 70500, which is 7 050 000 Hz, and goes out as ":070500\r". A row that expects 14 200 000
// shows that the frequency was left unchanged.
const EntryRow entryRows[] = {
    // ---- Frequencies
    {"RxFrequency",
     "",
     "RX 7 0 5 0 0 ENTER",
     ":070500\rC",
     ksNormal,
     "<RX>",
     nullptr,
     {},
     [](EntryTest& t) { expectFreqs(t, 7050000, 14200000); }},
    {"RxBelowRange",
     "",
     "RX 9 ENTER",
     "C",
     ksNormal,
     "<RX>",
     nullptr,
     {RXCant},
     [](EntryTest& t) { expectFreqs(t, 14200000, 14200000); }},
    {"RxLowestFrequency", "", "RX 1 0 0 ENTER", ":000100\rC", ksNormal, "<RX>", nullptr, {}},
    {"RxShownWhileTyped", "", "RX 1 2 3 4 5", "", ksRXFreq, "1234.5", nullptr, {}},
    {"RxRestarted", "", "RX 1 2 RX", "", ksRXFreq, "_", nullptr, {}},
    {"TxBelowRange", "", "TX 1 6 0 4 9 ENTER", "C", ksNormal, nullptr, "<TX>", {TXCant}},
    {"TxLowestFrequency",
     "",
     "TX 1 6 0 5 0 ENTER",
     ";016050\rC",
     ksNormal,
     nullptr,
     "<TX>",
     {},
     [](EntryTest& t) { expectFreqs(t, 14200000, 1605000); }},
    {"TxKeyDoesNothingWithTransmitterOff", "TXOFF", "TX 1", "", ksNormal, nullptr, nullptr, {}},
    {"RxFollowedByTxAtOnce",
     "MIMMU",
     "RX 7 0 5 0 0 ENTER",
     ":070500\r;070500\rC",
     ksNormal,
     "<RX>",
     "<TX>",
     {},
     [](EntryTest& t) { expectFreqs(t, 7050000, 7050000); }},
    {"RxBelowTxRangeNotFollowed",
     "MIMMU",
     "RX 1 0 0 0 0 ENTER",
     ":010000\rC",
     ksNormal,
     "<RX>",
     nullptr,
     {},
     [](EntryTest& t) {
         // 1 000 000 Hz is taken for RX, but with MIMMU the TX does not follow it. The TX keeps 14
         // 200 000 and no TX error is logged.
         expectFreqs(t, 1000000, 14200000);
         EXPECT_FALSE(t.display.log.contains(TXCant));
     }},
    {"TxFollowedByRxAtOnce",
     "MIMMU",
     "TX 7 0 5 0 0 ENTER",
     ";070500\r:070500\rC",
     ksNormal,
     "<RX>",
     "<TX>",
     {}},
    {"CommonFrequencyNothingTyped",
     "RX=7050000",
     "RX TX ENTER",
     ":;070500\rC",
     ksNormal,
     "<RX>",
     "<TX>",
     {},
     [](EntryTest& t) { expectFreqs(t, 7050000, 7050000); }},
    {"CommonFrequencyTyped",
     "",
     "RX TX 7 0 5 0 0 ENTER",
     ":;070500\rC",
     ksNormal,
     "<RX>",
     "<TX>",
     {},
     [](EntryTest& t) { expectFreqs(t, 7050000, 7050000); }},
    // 1 234.5 kHz is a receiver's frequency only.
    {"CommonFrequencyBelowTxRangeTyped",
     "",
     "RX TX 1 2 3 4 5 ENTER",
     "C",
     ksNormal,
     "<RX>",
     "<TX>",
     {TXCant},
     [](EntryTest& t) { expectFreqs(t, 14200000, 14200000); }},
    {"CommonFrequencyShownOnBoth", "", "RX 1 2 TX 3", "", ksRXTXFreq, "12.3", "12.3", {}},
    {"CommonFrequencyBelowRange", "", "RX TX 5 ENTER", "C", ksNormal, nullptr, nullptr, {RXCant}},
    {"CommonFrequencyBelowTxRange",
     "",
     "RX TX 1 0 0 0 0 ENTER",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {TXCant},
     [](EntryTest& t) { expectFreqs(t, 14200000, 14200000); }},
    {"RxTakesTheTxFrequency",
     "TX=7050000",
     "TX 1 2 3 4 5 RX ENTER",
     ":;070500\rC",
     ksNormal,
     "<RX>",
     "<TX>",
     {},
     [](EntryTest& t) { expectFreqs(t, 7050000, 7050000); }},
    {"DigitAfterTxThenRxIgnored", "", "TX RX 5", "", ksTXRXFreq, "_", "_", {}},
    // Nothing typed: the copy gets the checks a typed frequency gets.
    {"CommonFrequencyFromAChannelRefused",
     "RX=-5",
     "RX TX ENTER",
     "",
     ksNormal,
     nullptr,
     nullptr,
     {RXCant},
     [](EntryTest& t) { expectFreqs(t, -5, 14200000); }},
    {"CommonFrequencyFrom500kHzRefused",
     "RX=500000",
     "RX TX ENTER",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {TXCant},
     [](EntryTest& t) { expectFreqs(t, 500000, 14200000); }},
    {"RxFromTxChannelRefused",
     "TX=-7",
     "TX RX ENTER",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {RXCant},
     [](EntryTest& t) { expectFreqs(t, 14200000, -7); }},

    // ---- Channels
    {"RecallChannel",
     "",
     "RCL 0 5 ENTER",
     "<05\r",
     ksChanMode,
     "<RX>",
     "<TX>",
     {QStringLiteral("Enter channel number (0..75)."), QStringLiteral("Channel mode, state unknown.")},
     [](EntryTest& t) {
         // After a recall without a readout, both sides hold the channel as -5. PrevState keeps
         // the frequencies from before the channel entry, and the LEDs are switched off.
         expectFreqs(t, -5, -5);
         EXPECT_EQ(t.trx().PrevState.RXFreq, 14200000) << "the state before the channel entry";
         EXPECT_TRUE(t.display.calls.contains(QStringLiteral("SetAllLEDsOff")));
     }},
    {"ChannelPromptAndNumber", "", "RCL 1 2", "", ksChan, "12", "", {}},
    {"ChannelNumberRefused", "", "RCL 8 0 ENTER", "", ksChan, "_", nullptr, {InvalidChannel}},
    {"ChannelNumberRefusedThenTyped",
     "",
     "RCL 8 0 ENTER 7 5 ENTER",
     "<75\r",
     ksChanMode,
     nullptr,
     nullptr,
     {InvalidChannel, QStringLiteral("Channel mode, state unknown.")}},
    {"ChannelInTheEightHundreds",
     "",
     "RCL 8 5 0 ENTER",
     "<850\r",
     ksChanMode,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) { expectFreqs(t, -850, -850); }},
    {"ChannelEntryGivenUp", "", "RCL ENTER", "C", ksNormal, "<RX>", "<TX>", {}},
    {"RxChannel",
     "",
     "RX 1 2 RCL ENTER",
     "<:12\r",
     ksChanModeRX,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) { expectFreqs(t, -12, 14200000); }},
    {"TxChannel",
     "",
     "TX 5 RCL ENTER",
     "<;5\r",
     ksChanModeTX,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) { expectFreqs(t, 14200000, -5); }},
    {"RxKeyMakesTheChannelRxOnly", "", "RCL 1 2 RX", "", ksChanRX, "12", "<TX>", {}},
    {"RxKeyChannelSent", "", "RCL 1 2 RX ENTER", "<:12\r", ksChanModeRX, nullptr, nullptr, {}},
    // Frequency digits carried into a channel entry are no channel number.
    {"FrequencyDigitsAreNoChannel",
     "",
     "RX 1 4 2 0 0 RCL ENTER",
     "",
     ksChanRX,
     "_",
     nullptr,
     {InvalidChannel},
     [](EntryTest& t) { expectFreqs(t, 14200000, 14200000); }},
    {"TxFrequencyDigitsAreNoChannel",
     "",
     "TX 1 6 0 5 0 RCL ENTER",
     "",
     ksChanTX,
     nullptr,
     "_",
     {InvalidChannel}},
    {"TxKeyInAChannelEntry", "", "RCL 1 TX TX", ";", ksChanTXKey, "<RX>", nullptr, {}},
    {"EnterAfterTheTxKey", "", "RCL 1 TX ENTER", "C", ksNormal, nullptr, nullptr, {}},
    {"ChannelModeThenRx",
     "",
     "RCL 5 ENTER RX 7 0 5 0 0 ENTER",
     "<5\r:070500\rC",
     ksNormal,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) { expectFreqs(t, 7050000, -5); }},
    {"RecallWithStateReadout",
     "MCU920 CHAN=5:7050000",
     "RCL 5 ENTER",
     "<5\r)*",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Done.")},
     [](EntryTest& t) {
         // With MCU920 the ")" readout after the recall returns channel 5's frequencies. CurState
         // therefore holds real Hz instead of -5, while PrevState still holds the pre-recall
         // state.
         expectFreqs(t, 7050000, 7050000);
         EXPECT_EQ(t.trx().PrevState.RXFreq, 14200000);
     }},
    {"RecallOfAnEmptyChannelRestores",
     "MCU920",
     "RCL 5 ENTER",
     "<5\r)*",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Channel 5 not defined."), QStringLiteral("Restoring previous state.")},
     [](EntryTest& t) { expectFreqs(t, 14200000, 14200000); }},
    {"StoreChannel",
     "",
     "STO 1 2 ENTER",
     "d12\rCL*",
     ksNormal,
     "<RX>",
     nullptr,
     {QStringLiteral("Enter channel number (0..75).")},
     [](EntryTest& t) { EXPECT_EQ(t.sim.model().channels.count(12), 1u); }},
    {"StoreRefusesChannelsFrom76", "", "STO 8 5", "", ksStoreChan, "8", nullptr, {}},

    // ---- Clock and wake-up
    {"SetClock",
     "",
     "SETT 0 9 3 0 ENTER",
     "f0930\rC",
     ksNormal,
     nullptr,
     "<TX>",
     {},
     [](EntryTest& t) { EXPECT_EQ(t.sim.model().clockMinutes, 9 * 60 + 30); }},
    {"ClockStoppedWhileTyping",
     "TXOFF",
     "SETT 1",
     "",
     ksSetTime,
     nullptr,
     "1",
     {},
     [](EntryTest& t) { EXPECT_FALSE(t.display.windowTimers.Clock); }},
    {"ClockRunsAgainAfterEnter",
     "TXOFF",
     "SETT 1 2 0 0 ENTER",
     "f1200\r*",
     ksNormal,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) { EXPECT_TRUE(t.display.windowTimers.Clock); }},
    {"ShortTimeRefused",
     "",
     "SETT 1 2 ENTER",
     "C",
     ksNormal,
     nullptr,
     "<TX>",
     {QStringLiteral("Invalid time.")}},
    {"PcTimeUtc", "UTC", "SETT SETT", "", ksSetTime, nullptr, "0930", {}},
    {"PcTimeSent", "UTC", "SETT SETT ENTER", "f0930\rC", ksNormal, nullptr, nullptr, {}},
    {"WakeupTime",
     "",
     "SETT RX 0 7 3 0 ENTER",
     "f:0730\rC",
     ksNormal,
     nullptr,
     "<TX>",
     {QStringLiteral("Enter wakeup time as HHMM and press ENTER when done."),
      QStringLiteral("Wakeup time set to: 0730")},
     [](EntryTest& t) { EXPECT_EQ(t.sim.model().wakeupMinutes, 7 * 60 + 30); }},
    {"WakeupRestarted", "", "SETT RX 1 2 RX", "", ksWakeup, nullptr, "", {}},
    {"WakeupTooShort",
     "",
     "SETT RX 1 2 ENTER",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Invalid time.")}},

    // ---- BFO
    {"BfoPositive",
     "",
     "menu:MSETBFO 2 5 ENTER",
     "x+25\rC",
     ksNormal,
     "<RX>",
     nullptr,
     {QStringLiteral("Enter BFO frequency in kHz.")},
     [](EntryTest& t) {
         // "+2." then "5" gives +2.5 kHz. That is stored as 2500 Hz and sent with its sign in 100
         // Hz units as "x+25\r". Afterwards the minus indicator is off.
         EXPECT_EQ(t.trx().CurState.BFOFreq, 2500);
         EXPECT_FALSE(t.display.minusShown);
     }},
    {"BfoNegativeWholeKilohertz",
     "",
     "menu:MSETBFO - 1 ENTER",
     "x-10\rC",
     ksNormal,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) { EXPECT_EQ(t.trx().CurState.BFOFreq, -1000); }},
    {"BfoNegative",
     "",
     "menu:MSETBFO - 1 5 ENTER",
     "x-15\rC",
     ksNormal,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) { EXPECT_EQ(t.trx().CurState.BFOFreq, -1500); }},
    {"BfoSignShownWithTheMinusKey",
     "",
     "menu:MSETBFO - - -",
     "",
     ksBFO,
     "-",
     nullptr,
     {},
     [](EntryTest& t) { EXPECT_TRUE(t.display.minusShown); }},
    {"BfoLoneSignSendsNothing",
     "",
     "menu:MSETBFO - ENTER",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) {
         // Only "C" went out, so no BFO command was sent for a lone sign. CurState's BFO is 800,
         // and the minus indicator has been cleared again.
         EXPECT_EQ(t.trx().CurState.BFOFreq, 800);
         EXPECT_FALSE(t.display.minusShown);
     }},

    // ---- Registers
    {"OptionRegister",
     "",
     "menu:MSETOR 1 0 1 ENTER",
     "{5\rC",
     ksNormal,
     "<RX>",
     nullptr,
     {QStringLiteral("Enter register value in binary."),
      QStringLiteral("Option register set to 00000101b (5d).")},
     [](EntryTest& t) { EXPECT_EQ(t.sim.model().optionRegister, "00000005"); }},
    {"PresetRegister",
     "",
     "menu:MSETPR 1 1 ENTER",
     "|3\rC",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Preset register set to 00000011b (3d).")}},
    {"GuardRegister",
     "",
     "menu:MSETGR 1 0 0 0 0 0 0 0 ENTER",
     "}128\rC",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Guard register set to 10000000b (128d).")}},
    {"RegisterPrompt", "", "menu:MSETOR", "", ksOptionReg, "_", nullptr, {}},

    // ---- The TU 8000 scan buffer
    {"ScanBufferPair",
     "",
     "menu:MFILLBUF 1 2 3 4 5 ENTER 2 0 0 0 0 ENTER ENTER",
     "$:012345;020000\r\rC",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Enter one or more frequency pairs.")},
     [](EntryTest& t) {
         // The model keeps each pair in Hz: 12345 becomes 1 234 500 and 20000 becomes 2 000 000.
         // On the wire, "$" opens the buffer, each pair ends with "\r", and the ENTER on an empty
         // RX side adds the closing "\r".
         const auto buffer = t.sim.model().scanBuffer;
         ASSERT_EQ(buffer.size(), 1u);
         EXPECT_EQ(buffer[0], std::make_pair(1234500, 2000000));
     }},
    {"ScanBufferEmpty", "", "menu:MFILLBUF ENTER", "$\rC", ksNormal, nullptr, nullptr, {}},
    {"ScanBufferTxSide", "", "menu:MFILLBUF 1 2 3 4 5 ENTER 2", "", ksFillScanBuf, "1234.5", "0.2", {}},
    // Leading zeros typed: still six digits each.
    {"ScanBufferSixDigits",
     "",
     "menu:MFILLBUF 0 0 1 2 3 4 5 ENTER 0 2 0 0 0 0 ENTER ENTER",
     "$:012345;020000\r\rC",
     ksNormal,
     nullptr,
     nullptr,
     {}},

    // ---- The unit's channel scan
    {"ScanSetUpMessages",
     "",
     "SCAN",
     "",
     ksScanStart,
     "_",
     "",
     {QStringLiteral("Enter scan start channel # (0..74)"), QStringLiteral("Current scan parameters:"),
      QStringLiteral("Start=0, Stop=75, Dwell=1.0s, OpenControlPort=False")}},
    {"ScanStartChannel",
     "",
     "SCAN 1 2 ENTER",
     "",
     ksScanStop,
     "_",
     nullptr,
     {QStringLiteral("Enter scan stop channel # (13..75).")}},
    {"ScanStopNotAboveStart",
     "",
     "SCAN 1 2 ENTER 1 2 ENTER",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Stop channel must be greater than start channel")},
     [](EntryTest& t) { EXPECT_EQ(t.ops().ScanStop, 12); }},
    {"ScanRange",
     "",
     "SCAN 5 ENTER 9 ENTER",
     "C",
     ksNormal,
     "<RX>",
     "<TX>",
     {QStringLiteral("Scan set from channel 5 to channel 9.")},
     [](EntryTest& t) {
         // The range is only recorded in ops, and just "C" goes out. The unit gets the range when
         // a scan starts, as ScanRangeSent shows with "e5\r9\r".
         EXPECT_EQ(t.ops().ScanStart, 5);
         EXPECT_EQ(t.ops().ScanStop, 9);
     }},
    {"ScanDwell",
     "",
     "SCAN SETT 2 5 ENTER",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Enter scan dwell time (0.1..9.9)."), QStringLiteral("Dwell time set to 2.5s")},
     [](EntryTest& t) { EXPECT_EQ(t.ops().ScanDwell, 25); }},
    // SET TIME empties the start digits typed so far: they do not become the dwell.
    {"ScanDwellAfterStartDigits", "", "SCAN 1 2 SETT", "", ksScanDwell, "_", nullptr, {}},
    {"ScanDwellTypedAfterStartDigits",
     "",
     "SCAN 1 2 SETT 2 5 ENTER",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Dwell time set to 2.5s")},
     [](EntryTest& t) {
         // The dwell of 2.5 s is kept in tenths, so it is 25. The start digits "12" were dropped
         // by SET TIME, so ScanStart is still 0.
         EXPECT_EQ(t.ops().ScanDwell, 25);
         EXPECT_EQ(t.ops().ScanStart, 0);
     }},
    {"ScanSetUpLeftEmpty", "", "SCAN ENTER", "C", ksNormal, "<RX>", "<TX>", {}},
    {"ScanStarts",
     "",
     "SCAN SCAN",
     "e0\r75\ref10\re\"e",
     ksScanning,
     "SCAN",
     "SCAN",
     {},
     [](EntryTest& t) {
         // A running scan keeps the link reserved and the repeat timer going, and the simulated
         // unit reports that it is scanning.
         EXPECT_TRUE(t.link().CmdBusy) << "held for the whole scan";
         EXPECT_TRUE(t.ops().Entry().ScanRepeatRunning());
         EXPECT_TRUE(t.display.calls.contains(QStringLiteral("FlashKey(BSCAN)")));
         EXPECT_TRUE(t.sim.model().scanning);
     }},
    {"ScanWithControlPortOpen",
     "",
     "SCAN RX SCAN",
     "e0\r75\ref10\re#e",
     ksScanning,
     nullptr,
     nullptr,
     {QStringLiteral("Scan control port opened.")}},
    {"ScanControlPortClosedAgain",
     "",
     "SCAN RX TX",
     "",
     ksScanStart,
     nullptr,
     nullptr,
     {QStringLiteral("Scan control port opened."), QStringLiteral("Scan control port closed")}},
    {"ScanStoppedByEnter",
     "",
     "SCAN SCAN ENTER",
     "e0\r75\ref10\re\"e\rC",
     ksNormal,
     "STOPPED",
     "STOPPED",
     {QStringLiteral("Previous state was SCAN, frequency unknown.")},
     [](EntryTest& t) {
         // ENTER undoes all three: the link is freed, the repeat stops and the unit no longer
         // scans. Both displays read "STOPPED".
         EXPECT_FALSE(t.link().CmdBusy);
         EXPECT_FALSE(t.ops().Entry().ScanRepeatRunning());
         EXPECT_FALSE(t.sim.model().scanning);
     }},
    {"ScanRangeSent",
     "",
     "SCAN 5 ENTER 9 ENTER SCAN SCAN",
     "Ce5\r9\ref10\re\"e",
     ksScanning,
     nullptr,
     nullptr,
     {}},

    // ---- Programmable step
    {"StepNothingTypedNoDefault",
     "PROGSTEP=0",
     "menu:MSETSTEP ENTER",
     "CL",
     ksProgStep,
     nullptr,
     nullptr,
     {QStringLiteral("Default step is 0.0 kHz"),
      QStringLiteral("Programmable step must be 0.1 kHz...99.9 kHz.")}},
    {"StepTyped",
     "",
     "menu:MSETSTEP 2 5 ENTER",
     "CL242\r25\r*",
     ksNormal,
     "<RX>",
     nullptr,
     {QStringLiteral("Enter value (0.1...99.9 kHz)."), QStringLiteral("Default step is 10.0 kHz")},
     [](EntryTest& t) {
         // "25" is 2.5 kHz, so ProgStep holds 2500 Hz and the unit stores 25 in 100 Hz units. The
         // refresh after the entry logs "Restoring state.".
         EXPECT_EQ(t.trx().CurState.ProgStep, 2500);
         EXPECT_EQ(t.sim.model().progStep100Hz, 25);
         EXPECT_TRUE(t.logHas({QStringLiteral("Restoring state.")}));
     }},
    {"StepShownInKilohertz", "", "menu:MSETSTEP 9 9 9 9", "CL", ksProgStep, "99.9", nullptr, {}},

    // ---- ENTER elsewhere
    {"EnterIsTheUnitsEnter", "", "ENTER", "\rC", ksNormal, "<RX>", "<TX>", {}},
    // A manual self test: the step marked, no refresh (the test reader waits for the
    // unit's next character).
    {"EnterInAManualTest",
     "STATE=21",
     "ENTER",
     "\r",
     ksNormal,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) {
         // The flag marks the step for the test reader. The absent ShowStateBeforeFilter call
         // confirms that no refresh followed the ENTER.
         EXPECT_TRUE(t.ops().Entry().ManTestEnterFlag);
         EXPECT_FALSE(t.display.calls.contains(QStringLiteral("ShowStateBeforeFilter")));
     }},
    {"EnterInAManualTestFrom",
     "STATE=25",
     "ENTER",
     "\r",
     ksNormal,
     nullptr,
     nullptr,
     {},
     [](EntryTest& t) { EXPECT_TRUE(t.ops().Entry().ManTestEnterFlag); }},
    {"EnterWithAntennaOff", "STATE=39", "ENTER", "C", ksNormal, nullptr, nullptr, {}},
    {"EnterInScanBufferMode", "STATE=35", "ENTER", "", ksScanBufMode, nullptr, nullptr, {}},

    // ---- Leaving the channel and scan modes
    {"ExitChannelMode",
     "RX=7050000",
     "RCL 5 ENTER menu:MEXITCHAN",
     "<5\r:070500\r*",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Restoring state."), NormalMode},
     [](EntryTest& t) { expectFreqs(t, 7050000, 14200000); }},
    // Whether the unit transmits is the TRANSMIT key's: the state brought back does not
    // carry the transmission it had when it was kept.
    {"ExitChannelModeKeepsATransmissionStartedThere",
     "RX=7050000",
     "RCL 5 ENTER TRANSMIT menu:MEXITCHAN",
     "<5\r\":070500\r*",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Restoring state."), NormalMode},
     [](EntryTest& t) {
         // The transmission started in channel mode survives the restore. TransmitKeyed stays set
         // and the TX timer keeps repeating the on command.
         EXPECT_TRUE(t.trx().CurState.Transmitting);
         EXPECT_TRUE(t.ops().Keys().TransmitKeyed());
         EXPECT_TRUE(t.ops().Keys().TX.isActive()) << "the on goes on being repeated";
     }},
    {"ExitChannelModeAfterTheTransmissionEndedThereReceives",
     "RX=7050000",
     "TRANSMIT RCL 5 ENTER TRANSMIT menu:MEXITCHAN",
     "\"C<5\r#:070500\r*",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Restoring state."), NormalMode},
     [](EntryTest& t) {
         // The second TRANSMIT ended the transmission with "#". The restored state does not start
         // it again, so nothing transmits and the TX timer is stopped.
         EXPECT_FALSE(t.trx().CurState.Transmitting);
         EXPECT_FALSE(t.ops().Keys().TX.isActive());
     }},
    {"ExitChannelModeFromAChannel",
     "RX=-5",
     "RCL 7 ENTER menu:MEXITCHAN",
     "<7\r*",
     ksNormal,
     "--------",
     nullptr,
     {QStringLiteral("Previous state was CHAN, frequency unknown."),
      QStringLiteral("Please set RX and/or TX frequencies."), NormalMode},
     [](EntryTest& t) { EXPECT_EQ(t.trx().CurState.RXFreq, 10000); }},
    {"ExitRxChannelModeWithReadout",
     "MCU920",
     "STATE=28 menu:MEXITCHAN",
     "*",
     ksNormal,
     "<RX>",
     "<TX>",
     {QStringLiteral("Done."), NormalMode},
     [](EntryTest& t) {
         // The state before sent again, then read back from the unit.
         const std::string got = t.received();
         // The resend must come before the readout. If ":;142000" were missing, find would return
         // npos, the largest value, so the comparison would fail even if ")" were missing too.
         EXPECT_LT(got.find(":;142000"), got.find(')')) << got;
     }},
    {"ExitScan",
     "RX=7050000",
     "SCAN SCAN menu:MEXITCHAN",
     "e0\r75\ref10\re\"e\r*",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Restoring state."), NormalMode},
     [](EntryTest& t) {
         // The state before the scan, not a stale or empty one.
         expectFreqs(t, 7050000, 14200000);
         // After the exit, the link is free and the repeat has stopped. The unit has received
         // commands and its RX is back on 7 050 000 Hz.
         EXPECT_FALSE(t.link().CmdBusy);
         EXPECT_FALSE(t.ops().Entry().ScanRepeatRunning());
         EXPECT_TRUE(t.sim.model().commandLog.size() > 0);
         EXPECT_EQ(t.sim.model().rxFreqHz, 7050000);
     }},
    {"ExitScanBufferMode",
     "STATE=35",
     "menu:MEXITCHAN",
     "\r*",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Restoring state."), NormalMode}},
    {"ExitInAnEntryIgnored",
     "",
     "RX 1 2 menu:MEXITCHAN",
     "",
     ksRXFreq,
     nullptr,
     nullptr,
     {QStringLiteral("Not in that state, ignored."), NormalMode},
     [](EntryTest& t) { EXPECT_EQ(t.ops().Entry().RXEntry, QStringLiteral("12")); }},
    {"ExitInNormalIgnored",
     "",
     "menu:MEXITCHAN",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {QStringLiteral("Not in that state, ignored."), NormalMode}},

    // ---- While the unit scans, the items that start an entry refuse.
    {"ScanRefusesBfoEntry",
     "",
     "SCAN SCAN menu:MSETBFO",
     "*",
     ksScanning,
     "SCAN",
     nullptr,
     {},
     [](EntryTest& t) { EXPECT_FALSE(t.display.minusShown); }},
    {"ScanRefusesRegisterEntry",
     "",
     "SCAN SCAN menu:MSETOR menu:MSETPR menu:MSETGR",
     "*",
     ksScanning,
     "SCAN",
     nullptr,
     {}},
    {"ScanRefusesOtherEntries",
     "",
     "SCAN SCAN menu:MFILLBUF menu:MTESTFMAUTO menu:MTESTFMMAN menu:MSETSTEP",
     "*",
     ksScanning,
     "SCAN",
     "SCAN",
     {}},
    {"ScanThenStopThenBfo", "", "SCAN SCAN ENTER menu:MSETBFO", "*", ksBFO, "_", nullptr, {}},

    // ---- The PC keyboard
    {"KeyboardRxEntry", "", "kb:R 7 0 5 0 0 kb:Enter", ":070500\rC", ksNormal, nullptr, nullptr, {}},
    {"KeyboardBackspace",
     "",
     "RX kb:1 kb:4 kb:KP5 kb:Backspace",
     "",
     ksRXFreq,
     "_",
     nullptr,
     {},
     [](EntryTest& t) { EXPECT_EQ(t.ops().Entry().RXEntry, QString()); }},
    {"KeyboardBackspaceThenEnter",
     "",
     "RX kb:1 kb:4 kb:KP5 kb:Backspace kb:7 kb:Enter",
     "C",
     ksNormal,
     nullptr,
     nullptr,
     {RXCant}},
    {"KeyboardTxBackspace",
     "",
     "TX 1 2 3 kb:Backspace 4",
     "",
     ksTXFreq,
     nullptr,
     "0.4",
     {},
     [](EntryTest& t) { EXPECT_EQ(t.ops().Entry().TXEntry, QStringLiteral("4")); }},
    {"KeyboardBfoSign", "", "menu:MSETBFO kb:Minus 1 kb:KP5", "", ksBFO, "-1.5", nullptr, {}},
    {"KeyboardDeleteInSetTime", "", "SETT 1 2 kb:Delete", "", ksSetTime, nullptr, "_", {}},
    {"KeyboardBackspaceCommonFrequency", "", "RX 1 2 TX kb:Backspace", "", ksRXTXFreq, "_", "_", {}},
    {"KeyboardF5", "", "RX kb:F5", "", ksRXFreq, "_", nullptr, {}},
};

// Google Test calls this to name a failing row in its messages, printing the row's name and keys
// instead of the raw bytes of the struct.
void PrintTo(const EntryRow& row, std::ostream* os) {
    *os << row.name << ": " << row.keys;
}

// EntryTest's fixture with an EntryRow as its parameter. Each row gets a fresh fixture, and so a
// freshly powered simulated unit.
class EntryTable : public EntryTest, public ::testing::WithParamInterface<EntryRow> {};

// Drives one row, then checks the bytes, the KeyState, any displays the row gives, the log and the
// row's own check, in that order.
TEST_P(EntryTable, KeysToBytesStateDisplaysAndLog) {
    const EntryRow& row = GetParam();
    // prepare clears the unit's record and the log after the set-up, so only bytes and lines
    // caused by the keys are compared.
    prepare(QString::fromLatin1(row.setup));
    // Empty tokens are skipped, so runs of spaces in the key string are harmless.
    QStringList tokens = QString::fromLatin1(row.keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // STATE=n given as a key token sets the state just before the keys.
    for (const QString& t : tokens)
        if (t.startsWith(QLatin1String("STATE="))) trx().KeyState = t.mid(6).toInt();
    // STATE=n tokens are removed so that press does not report them as unknown. Every one was
    // already applied before the first key, whatever its position, and the last one wins.
    tokens.removeIf([](const QString& t) { return t.startsWith(QLatin1String("STATE=")); });
    // Keys are pressed in row order. Each press runs the event code to completion before the next.
    for (const QString& t : tokens) press(t);

    // A trailing "*" turns the byte check into a prefix match. For example, "d12\rCL*" drops the
    // "*", asks for 6 bytes and compares only the printable form of those 6 against the start of
    // what arrived.
    std::string expected = row.bytes;
    // An empty expectation cannot carry the "*", so it is always an exact match: nothing must have
    // been received.
    const bool prefix = !expected.empty() && expected.back() == '*';
    if (prefix) expected.pop_back();
    // The count is the raw byte count, while both sides of the comparison below use the printable
    // form.
    const std::string got = received(expected.size());
    if (prefix)
        EXPECT_EQ(got.substr(0, printable(expected).size()), printable(expected)) << got;
    else
        EXPECT_EQ(got, printable(expected));
    // KeyState must match exactly, including ksScanning for rows that leave a scan running.
    EXPECT_EQ(trx().KeyState, row.keyState);
    // A null display text skips the check. Otherwise the last text written must match literally,
    // so "<RX>" means the radio state was shown.
    if (row.rx) {
        EXPECT_EQ(display.rxText, QString::fromUtf8(row.rx));
    }
    if (row.tx) {
        EXPECT_EQ(display.txText, QString::fromUtf8(row.tx));
    }
    // logHas gives the missing line and the whole log on failure.
    EXPECT_TRUE(logHas(row.log));
    // The row's own check sees the fixture after every generic check has run.
    if (row.check) row.check(*this);
    // Whatever the entry did, the link is left to the next key (a running scan keeps it).
    if (trx().KeyState != ksScanning) {
        // Every entry, whether it succeeded, failed or was refused, must release CmdBusy. Only a
        // running scan keeps it.
        EXPECT_FALSE(link().CmdBusy);
    }
}

// The row's name becomes the test's name, so two rows with the same name would clash in the
// instantiation.
INSTANTIATE_TEST_SUITE_P(Rows, EntryTable, ::testing::ValuesIn(entryRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
