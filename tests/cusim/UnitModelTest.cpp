// The simulated unit's model on its own, without a line: the commands it takes change
// its settings and its state reply reports them; the signal level follows the RX
// frequency through a profile of peaks, the power level follows transmitting.

#include <gtest/gtest.h>

#include <functional>

#include "UnitModel.h"

using cusim::UnitAGC;
using cusim::UnitFilter;
using cusim::UnitMode;
using cusim::UnitModel;

namespace {

const std::string Default = UnitModel::defaultStateReply;

// One table row: the commands fed to a fresh model in a single takeCommands call, the state reply
// expected afterwards, an optional check on fields the reply does not show, and the exact texts
// expected in refusedCommands, in order. An empty check is skipped, and an empty refused list
// means nothing may be refused.
struct CommandCase {
    const char* name;
    std::string commands;  // as the unit takes them
    std::string reply;     // the state reply afterwards
    std::function<void(const UnitModel&)> check = {};
    std::vector<std::string> refused = {};
};

// The layout, offsets from 0: 2-7 RX, 8-13 TX, 14 mode, 15-16 volume, 17 rate,
// 18 speaker, 19 TX bits, 20 dimmer, 21 filter, 22 AGC, 23 RF AMP/ANT ATT, 24 power,
// 25 duplex/squelch.
const CommandCase commandCases[] = {
    {"RxFrequency", ":070500\r", "*Y070500142000097221500000>",
     [](const UnitModel& m) { EXPECT_EQ(m.rxFreqHz, 7050000); }},
    {"TxFrequencyAtTheBottomOfItsRange", ";016050\r", "*Y142000016050097221500000>"},
    {"BothFrequenciesAtTheTopOfTheTxRange", ":;299999\r", "*Y299999299999097221500000>"},
    {"FewerDigitsAreHundredsOfHertz", ":10000\r", "*Y010000142000097221500000>"},
    {"TxFollowsRx", ":070500\r:;\r", "*Y070500070500097221500000>"},
    {"TuneUpByTenHertz", "w0\r>>>", "*Y142000142000097021500000>",
     [](const UnitModel& m) { EXPECT_EQ(m.rxFreqHz, 14200030); }},
    {"TuneDownByOneKilohertz", "=", "*Y141990142000097221500000>"},
    {"TuneByTheProgrammableStep", "242\r25\rw3\r>", "*Y142025142000097321500000>",
     [](const UnitModel& m) { EXPECT_EQ(m.tuneStepHz(), 2500); }},
    {"TuneRefusedAtTheTopOfTheRange", ":299990\r>", "*Y299990142000097221500000>", {}, {">"}},
    {"RxOutOfRangeRefused", ":000050\r", Default, {}, {":000050\r"}},
    {"TxOutOfRangeRefused", ";010000\r", Default, {}, {";010000\r"}},
    {"SplitTxMode", ";Y\r", "*Y142000142000E97221500000>"},
    {"SplitRxMode", ":Z\r", "*Y142000142000897221500000>"},
    {"ModeKeyAM", "Z", "*Y142000142000297221541000>",
     [](const UnitModel& m) { EXPECT_EQ(m.txMode, UnitMode::AM); }},
    {"ModeKeyCW", "]", "*Y142000142000397221501000>"},
    {"ModeKeyThenFilter", "ZB", "*Y142000142000297221511000>"},
    {"AgcOff", "M", "*Y142000142000097221502000>"},
    {"AgcOnBackToSlow", "MJ", Default},
    {"AgcOnBackToFast", "KMJ", "*Y142000142000097221501000>",
     [](const UnitModel& m) { EXPECT_EQ(m.agcSpeed, UnitAGC::Fast); }},
    {"Volume", "y42\r", "*Y14200014200004F221500000>"},
    {"VolumeLoudest", "y0\r", "*Y142000142000000221500000>"},
    {"VolumeMostAttenuated", "y99\r", "*Y1420001420000BA221500000>"},
    {"NegativeVolumeRefusedAsOneEntry", "y-1\r", Default, {}, {"y-1\r"}},
    {"Switches", "lmoq", "*Y142000142000097211500302>"},
    {"SensitivityIsNotReported", "OOON", Default, [](const UnitModel& m) { EXPECT_EQ(m.sensitivity, 2); }},
    {"Power", "U", "*Y142000142000097221500010>"},
    {"LowPower", "S", "*Y142000142000097221500020>"},
    {"TxOff", "v", "*Y142000142000097220500000>"},
    {"AntennaOff", "249\r", "*Y142000142000097222500000>", [](const UnitModel& m) { EXPECT_FALSE(m.txOn); }},
    {"TxOnEndsAntennaOff", "249\ru", Default},
    {"Duplex", "g", "*Y142000142000097221500001>"},
    {"DuplexTwice", "gg", Default},
    {"Dimmer", "z3\rh", "*Y142000142000097221200000>"},
    {"DimmerAboveFiveRefused", "z7\r", Default, {}, {"z7\r"}},
    {"Key500", "lmS`", "*Y005000142000497221500020>"},
    {"Key2182", "vlmS_", "*Y021820021820297221541000>"},
    {"UnstoredChannelReadsZero", "<5\r", "*Y000000000000097221500000>",
     [](const UnitModel& m) {
         // "<5\r" puts channel 5 on both sides. Nothing is stored there, so both frequency fields
         // of the reply read zero.
         EXPECT_EQ(m.rxChannel, 5);
         EXPECT_EQ(m.txChannel, 5);
     }},
    {"StoredChannelOnTheRxSide", ":070500\rYd12\r:;142000\rX<:12\r", "*Y070500142000997221540000>",
     [](const UnitModel& m) {
         // The recall was keyed with ':' ahead of the channel, so only rxChannel takes 12.
         // txChannel stays -1 and TX keeps the 14.2 MHz typed earlier.
         EXPECT_EQ(m.rxChannel, 12);
         EXPECT_EQ(m.txChannel, -1);
     }},
    {"ScanBufferPair", "$:012345;020000\r:070000;070000\r\r%)", "*Y012345020000097221500000>",
     [](const UnitModel& m) {
         // The lone CR after the second pair closes the filling, so the buffer holds exactly the
         // two pairs keyed.
         EXPECT_FALSE(m.fillingScanBuffer);
         EXPECT_EQ(m.scanBuffer.size(), 2u);
         EXPECT_EQ(m.scanBufferPointer, 1u);
     }},
    {"ScanPointerReset", "$:012345;020000\r:070000;070000\r\r%%%\r", "*Y070000070000097221500000>",
     [](const UnitModel& m) { EXPECT_EQ(m.scanBufferPointer, 0u); }},
    {"ScanStartStopByEnter", "e0\r75\ref10\re\"eee\r", Default,
     [](const UnitModel& m) {
         // Each bare "e" toggles the scan. The last one leaves it stopped, while the stop and
         // dwell entries typed after "e" are kept.
         EXPECT_FALSE(m.scanning);
         EXPECT_EQ(m.scanStop, 75);
         EXPECT_EQ(m.scanDwell, 10);
     }},
    {"ScanRunsWithOpenPort", "e#ee", Default,
     [](const UnitModel& m) {
         EXPECT_TRUE(m.scanning);
         EXPECT_TRUE(m.scanOpenPort);
     }},
    {"Bfo", "x-15\r@AA244\rd\r", Default,
     [](const UnitModel& m) {
         // Both hold -14 although -15 was keyed: the keys after the entry move it by one, and the
         // store copies the moved value.
         EXPECT_EQ(m.bfo, -14);
         EXPECT_EQ(m.storedBfo, -14);
     }},
    {"ReadBfoThenEnter", "x+12\r244\r\r", Default, [](const UnitModel& m) { EXPECT_EQ(m.storedBfo, 8); }},
    {"OptionRegister", "{16\r", Default, [](const UnitModel& m) { EXPECT_EQ(m.optionRegister, "00000016"); }},
    {"Clock",
     "f0930\rf:2359\rf2460\r",
     Default,
     [](const UnitModel& m) {
         // "0930" gives 9*60+30 = 570 and ":2359" sets the wake-up to 23*60+59 = 1439. "2460" is
         // refused and leaves the clock at 570.
         EXPECT_EQ(m.clockMinutes, 570);
         EXPECT_EQ(m.wakeupMinutes, 1439);
     },
     {"f2460\r"}},
    {"Transmit", "\"", Default, [](const UnitModel& m) { EXPECT_TRUE(m.transmitting); }},
    {"Receive", "\"#", Default, [](const UnitModel& m) { EXPECT_FALSE(m.transmitting); }},
    {"NoTransmitWhileTxOff", "v\"", "*Y142000142000097220500000>",
     [](const UnitModel& m) { EXPECT_FALSE(m.transmitting); }},
    {"TxOffEndsTransmitting", "\"v", "*Y142000142000097220500000>",
     [](const UnitModel& m) { EXPECT_FALSE(m.transmitting); }},
    {"UnknownServiceCode", "299\r", Default, {}, {"299\r"}},
    // A key in the middle of an entry ends it: the half-keyed volume is refused, the
    // mode key is taken.
    {"KeyCutsAnEntry", "y4Y", "*Y142000142000697221540000>", {}, {"y4"}},
    // What the panel's restore of its default state sends, then INTERMEDIATE from the
    // refresh: the unit ends where it started.
    {"DefaultRestore", ":;142000\r242\r100\rw2\rx+08\rXLy80\rpnkruWz5\rC", Default,
     [](const UnitModel& m) {
         // The trailing 'C' is what leaves the filter at INTERMEDIATE. The 15 log entries count
         // whole commands, not characters.
         EXPECT_EQ(m.filter, UnitFilter::Intermediate);
         EXPECT_EQ(m.commandLog.size(), 15u);
     }},
};

}  // namespace

TEST(UnitModelTest, CommandsChangeTheSettingsAndTheStateReply) {
    // Each case gets a new UnitModel, so no setting carries over from the case before.
    // SCOPED_TRACE names the failing row.
    for (const CommandCase& c : commandCases) {
        SCOPED_TRACE(c.name);
        UnitModel m;
        m.takeCommands(c.commands);
        EXPECT_EQ(m.currentStateReply(), c.reply);
        EXPECT_EQ(m.refusedCommands, c.refused);
        if (c.check) c.check(m);
    }
}

TEST(UnitModelTest, DefaultSettingsGiveTheDefaultReply) {
    EXPECT_EQ(UnitModel{}.currentStateReply(), Default);
    // The split path, which builds the reply state and then formats it, must give the same default
    // text as currentStateReply.
    EXPECT_EQ(cusim::stateReplyOf(UnitModel{}.replyState()), Default);
}

// The optional stateReply, signalLevel and powerLevel override what the settings would give. Once
// reset, the values follow the settings again: the volume keyed while overridden shows, the
// level-20 peak sits exactly on the default 14.2 MHz, and '"' started transmitting, giving power
// 18.
TEST(UnitModelTest, ExplicitValuesWinOverTheSettings) {
    const std::string explicitReply = "*Y000000000000000000000000>";
    UnitModel m;
    m.stateReply = explicitReply;
    m.signalLevel = 13;
    m.powerLevel = 3;
    m.profile.peaks = {{14200000, 20, 5000}};
    m.takeCommands("y42\r\"");
    EXPECT_EQ(m.currentStateReply(), explicitReply);
    EXPECT_EQ(m.currentSignalLevel(), 13);
    EXPECT_EQ(m.currentPowerLevel(), 3);
    m.stateReply.reset();
    m.signalLevel.reset();
    m.powerLevel.reset();
    EXPECT_EQ(m.currentStateReply(), "*Y14200014200004F221500000>");
    EXPECT_EQ(m.currentSignalLevel(), 20);
    EXPECT_EQ(m.currentPowerLevel(), 18);
}

// '%' may be followed by more '%', so it waits in pendingCommand with no effect yet. The next
// character 'X' ends it: the pointer moves RX to the buffer's first pair, 1234500 Hz, and 'X' is
// logged after it.
TEST(UnitModelTest, CommandsThatMayGoOnTakeEffectWhenTheNextCharacterEndsThem) {
    UnitModel m;
    m.takeCommands("$:012345;020000\r\r%");
    EXPECT_EQ(m.pendingCommand, "%");
    EXPECT_EQ(m.rxFreqHz, 14200000);
    m.takeCommands("X");
    EXPECT_EQ(m.rxFreqHz, 1234500);
    EXPECT_EQ(m.commandLog.back(), "X");
}

// cancelCommand throws away the half-keyed "y4". The later "2\r" then stands alone and is refused,
// so the volume stays at its default attenuation of 80.
TEST(UnitModelTest, ALinkChangeDropsAHalfKeyedCommand) {
    UnitModel m;
    m.takeCommands("y4");
    m.cancelCommand();
    m.takeCommands("2\r");
    EXPECT_EQ(m.volumeAtt, 80);
    EXPECT_EQ(m.refusedCommands, std::vector<std::string>{"2\r"});
}

namespace {

struct LevelCase {
    int rxHz;
    int level;
};

}  // namespace

// Each peak is {centre, level, half-width}. From the cases, a peak's level falls linearly to zero
// at one half-width, the strongest contribution wins, and the floor is the minimum. For example,
// at 14202500 Hz the first peak gives 15*(1-2500/5000) = 7.5, which rounds to 8, while the second
// gives 10*(1-500/1000) = 5. At 14204000 Hz they give 3 and 0.
TEST(UnitModelTest, SignalLevelFollowsTheProfile) {
    cusim::SignalProfile profile;
    profile.floor = 2;
    profile.peaks = {{7050000, 18, 3000}, {14200000, 15, 5000}, {14203000, 10, 1000}};
    const LevelCase cases[] = {
        {7050000, 18},  {7051500, 9},   {7048500, 9},  {7053000, 2},
        {10000000, 2},  {14200000, 15}, {14202500, 8},  // 7.5 rounds up
        {14203000, 10},                                 // the higher of two overlapping peaks
        {14204000, 3},  {14205000, 2},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.rxHz);
        EXPECT_EQ(profile.levelAt(c.rxHz), c.level);
    }
    // Results are clamped to 0..20. A floor of 25 or a peak of 30 reads 20, and a floor of -3 away
    // from every peak reads 0.
    EXPECT_EQ((cusim::SignalProfile{25, {}}.levelAt(0)), 20);
    EXPECT_EQ((cusim::SignalProfile{-3, {{0, 30, 10}}}.levelAt(0)), 20);
    EXPECT_EQ((cusim::SignalProfile{-3, {{0, 30, 10}}}.levelAt(20)), 0);
}

TEST(UnitModelTest, ABandScanReadsTheProfile) {
    UnitModel m;
    m.profile.floor = 1;
    m.profile.peaks = {{7050000, 18, 3000}};
    // "w2\r" sets the 1 kHz step and RX starts at 7040 kHz. Each '>' then adds 1 kHz, so 21
    // readings cover 7040 to 7060 kHz and leave RX at 7061000 Hz.
    m.takeCommands("w2\r:070400\r");
    std::vector<int> levels;
    for (int i = 0; i <= 20; ++i) {
        const std::string status = m.takeStatusBytes();
        ASSERT_EQ(status.size(), 2u);
        // The first status byte carries the signal level as 0x60 plus the level.
        levels.push_back(static_cast<unsigned char>(status[0]) - 0x60);
        m.takeCommands(">");
    }
    // 7040 to 7060 kHz by 1 kHz: the floor, then a triangle of 6 levels a kilohertz.
    const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 1, 1, 6, 12, 18, 12, 6, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(levels, expected);
    EXPECT_EQ(m.rxFreqHz, 7061000);
}

TEST(UnitModelTest, PowerLevelFollowsTransmittingAndThePowerKeys) {
    UnitModel m;
    // The power field of the state reply, 0 by default, 1 after 'U' and 2 after 'S', selects the
    // entry used while transmitting.
    m.transmitLevels = {16, 9, 4};
    struct Row {
        const char* commands;
        int level;
    };
    // The rows run one after another on the same model. '#' and 'v' both end transmitting, which
    // reads 0, and "W\"" returns to full power.
    const Row rows[] = {{"", 0}, {"\"", 16}, {"U", 9}, {"S", 4}, {"#", 0}, {"W\"", 16}, {"v", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.commands);
        m.takeCommands(r.commands);
        EXPECT_EQ(m.currentPowerLevel(), r.level);
        // The second status byte is 0x60 plus the power level.
        EXPECT_EQ(static_cast<unsigned char>(m.takeStatusBytes()[1]), 0x60 + r.level);
    }
}
