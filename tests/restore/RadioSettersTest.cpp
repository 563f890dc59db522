// The radio setters against the simulated unit: the one frequency format, the mode
// letters, CmdBusy around every send, and that a channel is never sent as a frequency.

#include "CuCommands.h"
#include "RadioSetters.h"
#include "TransceiverTestSupport.h"

using cusim::Answer;

namespace {

struct SetterCase {
    const char* name;
    SendResult (Transceiver::*setter)();
    int32_t rxFreq;
    int32_t txFreq;
    const char* rxModeCmd;
    const char* txModeCmd;
    bool result;
    std::string bytes;  // exactly what the unit got
};

const SetterCase setterCases[] = {
    {"RXLowest", &Transceiver::SetRXFreq, 1605000, 14200000, "", "", true, ":016050\r"},
    {"RXLast99HzDropped", &Transceiver::SetRXFreq, 29999999, 14200000, "", "", true, ":299999\r"},
    {"TX", &Transceiver::SetTXFreq, 14200000, 29999900, "", "", true, ";299999\r"},
    {"RXTXSendsRXForBoth", &Transceiver::SetRXTXFreq, 7050000, 14200050, "", "", true, ":;070500\r"},
    {"RXMode", &Transceiver::SetRXMode, 14200000, 14200000, "Y", "Z", true, ":Y\r"},
    {"TXMode", &Transceiver::SetTXMode, 14200000, 14200000, "Y", "Z", true, ";Z\r"},
    // A channel value is never sent as a frequency.
    {"RXChannel", &Transceiver::SetRXFreq, -1, 14200000, "", "", false, ""},
    {"RXZero", &Transceiver::SetRXFreq, 0, 14200000, "", "", false, ""},
    {"TXChannel", &Transceiver::SetTXFreq, 14200000, -5, "", "", false, ""},
    {"RXTXChannel", &Transceiver::SetRXTXFreq, INT32_MIN, 14200000, "", "", false, ""},
    {"NoModeChosen", &Transceiver::SetTXMode, 14200000, 14200000, "Y", "", false, ""},
};

void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

class SetterTest : public TransceiverTest, public ::testing::WithParamInterface<SetterCase> {};

}  // namespace

TEST_P(SetterTest, SendsTheOneFormatAndClearsCmdBusy) {
    const SetterCase& c = GetParam();
    tr.CurState.RXFreq = c.rxFreq;
    tr.CurState.TXFreq = c.txFreq;
    tr.RXModeCmd = c.rxModeCmd;
    tr.TXModeCmd = c.txModeCmd;
    tr.link().CmdBusy = true;
    tr.link().Reconnected = true;  // left from an earlier send

    EXPECT_EQ((tr.*c.setter)(), c.result);

    EXPECT_EQ(received(), printable(c.bytes));
    EXPECT_FALSE(tr.link().CmdBusy);
    // A failure is never taken for one the link excused by rebuilding itself.
    EXPECT_FALSE(tr.link().Reconnected);
    EXPECT_EQ(tr.CurState.RXFreq, c.rxFreq);
    EXPECT_EQ(tr.CurState.TXFreq, c.txFreq);
    EXPECT_TRUE(host.log.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Setters, SetterTest, ::testing::ValuesIn(setterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArgumentTexts, FrequencyAndBFO) {
    EXPECT_EQ(FrequencyArgument(14200000), "142000\r");
    EXPECT_EQ(FrequencyArgument(10000), "000100\r");
    EXPECT_EQ(FrequencyArgument(INT32_MAX), "") << "more than six digits is no frequency of the unit";
    EXPECT_EQ(FrequencyArgument(99999999), "999999\r");
    EXPECT_EQ(FrequencyArgument(0), "");
    const std::pair<int32_t, const char*> bfo[] = {{800, "+08\r"},
                                                   {-1500, "-15\r"},
                                                   {0, "+00\r"},
                                                   {-50, "+00\r"},
                                                   {1200, "+12\r"},
                                                   {INT32_MIN, "-21474836\r"},
                                                   {INT32_MAX, "+21474836\r"}};
    for (const auto& [hz, text] : bfo) EXPECT_EQ(BFOArgument(hz), text) << hz;
}

TEST_F(TransceiverTest, LowPowerTakenOrFailed) {
    tr.SetLowPower();
    EXPECT_EQ(received(), "S");
    EXPECT_EQ(tr.CurState.PowerLevel, powerLow);
    EXPECT_FALSE(tr.link().CmdBusy);

    sim.clearRecord();
    tr.CurState.PowerLevel = powerFull;
    sim.scriptAnswer(1, Answer::Nak(), 5);
    tr.SetLowPower();
    EXPECT_EQ(received(), "SSSSS");
    EXPECT_EQ(tr.CurState.PowerLevel, powerFull);
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Command failed.")});
    EXPECT_FALSE(tr.link().CmdBusy);
}

// After a reconnection the radio has the level the power cycle restored: LOW is asked
// for again, and the panel shows LOW only when the unit took it.
TEST_F(TransceiverTest, LowPowerAfterReconnectionShowsWhatTheRadioHas) {
    struct Row {
        const char* name;
        std::vector<Answer> second;  // answers to the second "S"
        int32_t level;
        QStringList failures;
    };
    const Row rows[] = {
        {"TakenAgain", {Answer::Ack()}, powerLow, {}},
        {"NotTakenAgain",
         std::vector<Answer>(5, Answer::Nak()),
         powerMedium,
         {QStringLiteral("Command failed.")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim.clearRecord();
        host.log.clear();
        tr.CurState.PowerLevel = powerFull;
        // The power-on brings the radio to the saved state: MEDIUM power here.
        host.onPowerOn = [&] {
            tr.CurState.PowerLevel = powerMedium;
            tr.link().SendCommand(cu::cmdPowerMedium);
        };
        sim.scriptAnswer(1, Answer::Dle());
        // After the DLE: the opening (6 characters) and "U", then the second "S".
        sim.scriptAnswers(9, row.second);

        tr.SetLowPower();

        std::string expected = "S\x06\x01\x02\x18\r\r\rU" + std::string(row.second.size(), 'S');
        EXPECT_EQ(received(), printable(expected));
        EXPECT_EQ(tr.CurState.PowerLevel, row.level);
        EXPECT_EQ(host.log.filter(QStringLiteral("Command failed.")), row.failures);
        EXPECT_FALSE(tr.link().CmdBusy);
    }
}

TEST_F(TransceiverTest, EnableProgTuneStep) {
    tr.EnableProgTuneStep();
    EXPECT_EQ(received(), printable("{16\r"));
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Programmable tune step enabled.")});

    host.log.clear();
    sim.scriptAnswer(1, Answer::Nak(), 5);
    tr.EnableProgTuneStep();
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Command failed.")});
    EXPECT_FALSE(tr.link().CmdBusy);
}
