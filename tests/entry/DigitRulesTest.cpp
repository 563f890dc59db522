// The keypad's digit rules as a table: (state, the entry so far, the key) -> the entry
// afterwards and what each display shows ("?" : not written). No unit is needed: the
// rules only type.

#include "EntryFixture.h"

namespace {

struct DigitCase {
    int state;
    char side;  // 'R': RXEntry, 'T': TXEntry
    const char* before;
    char key;
    const char* after;
    const char* rx;  // the RX display afterwards
    const char* tx;
    int pairSide = 1;  // ScanPairSide in the scan-buffer entry
};

const DigitCase digitCases[] = {
    // Frequencies in 100 Hz units, shown in kHz with one decimal.
    {ksRXFreq, 'R', "", '1', "1", "0.1", "?"},
    {ksRXFreq, 'R', "1234", '5', "12345", "1234.5", "?"},
    {ksRXFreq, 'R', "30000", '0', "30000", "3000.0", "?"},  // 30 000 000 Hz is above the range
    {ksRXFreq, 'R', "29999", '9', "299999", "29999.9", "?"},
    {ksRXFreq, 'R', "001", '2', "0012", "1.2", "?"},  // leading zeros stay, do not count
    {ksRXTXFreq, 'R', "1234", '5', "12345", "1234.5", "1234.5"},
    {ksTXFreq, 'T', "29999", '9', "299999", "?", "29999.9"},
    {ksTXFreq, 'T', "30000", '0', "30000", "?", "3000.0"},
    {ksTXRXFreq, 'R', "", '5', "", "?", "?"},  // TX, then RX: no digits
    // Channels: 0..9, 00..75, 80..89, 800..899.
    {ksChan, 'R', "7", '6', "7", "7", "?"},
    {ksChan, 'R', "7", '5', "75", "75", "?"},
    {ksChan, 'R', "85", '3', "853", "853", "?"},
    {ksChan, 'R', "9", '0', "9", "9", "?"},
    {ksChan, 'R', "12", '3', "12", "12", "?"},
    {ksChanRX, 'R', "8", '0', "80", "80", "?"},
    {ksChanTX, 'T', "8", '5', "85", "?", "85"},
    {ksChanTX, 'T', "7", '6', "7", "?", "7"},
    {ksStoreChan, 'R', "8", '5', "8", "8", "?"},
    {ksStoreChan, 'R', "7", '5', "75", "75", "?"},
    // Times HHMM.
    {ksSetTime, 'T', "2", '4', "2", "?", "2"},
    {ksSetTime, 'T', "2", '3', "23", "?", "23"},
    {ksSetTime, 'T', "", '3', "", "?", ""},
    {ksSetTime, 'T', "23", '6', "23", "?", "23"},
    {ksSetTime, 'T', "195", '9', "1959", "?", "1959"},
    {ksWakeup, 'T', "1959", '0', "1959", "?", "1959"},
    // The BFO offset, -3.0 .. +3.0 kHz.
    {ksBFO, 'R', "", '-', "-", "-", "?"},
    {ksBFO, 'R', "-", '+', "-", "-", "?"},
    {ksBFO, 'R', "", '2', "+2.", "+2.", "?"},
    {ksBFO, 'R', "-", '1', "-1.", "-1.", "?"},
    {ksBFO, 'R', "+2.", '5', "+2.5", "+2.5", "?"},
    {ksBFO, 'R', "+3.", '5', "+3.", "+3.", "?"},
    {ksBFO, 'R', "+3.", '0', "+3.0", "+3.0", "?"},
    {ksBFO, 'R', "", '4', "", "", "?"},
    {ksBFO, 'R', "+2.5", '1', "+2.5", "+2.5", "?"},
    // Registers: at most eight 0/1 digits, shown only when taken.
    {ksOptionReg, 'R', "1010101", '1', "10101011", "10101011", "?"},
    {ksOptionReg, 'R', "10101011", '1', "10101011", "?", "?"},
    {ksGuardReg, 'R', "1", '2', "1", "?", "?"},
    // Self-test numbers: automatic 0..31, manual 0..39.
    {ksAutoTestFromNum, 'R', "3", '2', "3", "3", "?"},
    {ksAutoTestFromNum, 'R', "3", '1', "31", "31", "?"},
    {ksAutoTestFromNum, 'R', "", '4', "", "", "?"},
    {ksAutoTestFromNum, 'R', "29", '1', "29", "29", "?"},
    {ksManTestFromNum, 'R', "3", '9', "39", "39", "?"},
    {ksManTestFromNum, 'R', "", '4', "", "", "?"},
    // Scan-buffer pairs: the side's frequency rule.
    {ksFillScanBuf, 'R', "1234", '5', "12345", "1234.5", "?", 1},
    {ksFillScanBuf, 'T', "30000", '0', "30000", "?", "3000.0", 2},
    // The unit's scan: start 0..74, stop 0..75, dwell 0.1..9.9 s.
    {ksScanStart, 'R', "7", '5', "7", "7", "?"},
    {ksScanStart, 'R', "7", '4', "74", "74", "?"},
    {ksScanStop, 'R', "7", '6', "7", "?", "?"},
    {ksScanStop, 'R', "7", '5', "75", "75", "?"},
    {ksScanDwell, 'R', "", '0', "", "?", "?"},
    {ksScanDwell, 'R', "9", '9', "99", "9.9", "?"},
    {ksScanDwell, 'R', "99", '1', "99", "?", "?"},
    // The programmable step, shown in kHz.
    {ksProgStep, 'R', "99", '9', "999", "99.9", "?"},
    {ksProgStep, 'R', "999", '9', "999", "99.9", "?"},
    // No rule: nothing is typed or shown.
    {ksNormal, 'R', "", '5', "", "?", "?"},
    {ksChanMode, 'R', "", '5', "", "?", "?"},
    {ksScanning, 'R', "", '5', "", "?", "?"},
    {ksManTest, 'R', "", '5', "", "?", "?"},
    {ksOff, 'R', "", '5', "", "?", "?"},
};

class DigitRulesTable : public EntryTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(DigitRulesTable, TakenOrNotAndShown) {
    const DigitCase& c = GetParam();
    EntryMachine& entry = ops().Entry();
    trx().KeyState = c.state;
    entry.ScanPairSide = c.pairSide;
    (c.side == 'R' ? entry.RXEntry : entry.TXEntry) = QString::fromLatin1(c.before);
    display.rxText = display.txText = QStringLiteral("?");
    ops().Digits().KeyboardHandler(QLatin1Char(c.key));
    EXPECT_EQ(c.side == 'R' ? entry.RXEntry : entry.TXEntry, QString::fromLatin1(c.after));
    EXPECT_EQ(display.rxText, QString::fromLatin1(c.rx));
    EXPECT_EQ(display.txText, QString::fromLatin1(c.tx));
}

INSTANTIATE_TEST_SUITE_P(Rules, DigitRulesTable, ::testing::ValuesIn(digitCases), [](const auto& info) {
    const DigitCase& c = info.param;
    std::string name = "State" + std::to_string(c.state) + "_" + (*c.before ? c.before : "empty") + "_";
    name += c.key == '+' ? "plus" : c.key == '-' ? "minus" : std::string(1, c.key);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name + "_" + std::to_string(info.index);
});

// The digit keys reach the rules; the TX frequency entry tells the transmitter follow
// of every digit, taken or not.
TEST_F(EntryTest, DigitKeysAndTheTxDigitHook) {
    int txDigits = 0;
    ops().Digits().TXDigitTyped = [&txDigits] { ++txDigits; };
    trx().KeyState = ksTXFreq;
    for (const char* k : {"3", "0", "0", "0", "0", "0"}) press(QString::fromLatin1(k));
    EXPECT_EQ(ops().Entry().TXEntry, QStringLiteral("30000"));
    EXPECT_EQ(txDigits, 6);
    trx().KeyState = ksRXFreq;
    press(QStringLiteral("1"));
    EXPECT_EQ(txDigits, 6) << "only the TX entry";
}

// The channel rule as a whole-text check (what ENTER accepts as a channel number).
TEST(ChannelText, OnlyWhatTheRuleCanType) {
    for (const char* ok : {"0", "9", "00", "05", "75", "80", "89", "800", "899"})
        EXPECT_TRUE(DigitRules::ChannelTextAllowed(QString::fromLatin1(ok), false)) << ok;
    for (const char* bad : {"", "76", "90", "900", "080", "14200", "8000", "1a"})
        EXPECT_FALSE(DigitRules::ChannelTextAllowed(QString::fromLatin1(bad), false)) << bad;
    EXPECT_FALSE(DigitRules::ChannelTextAllowed(QStringLiteral("85"), true)) << "store: 0..75 only";
    EXPECT_EQ(DigitRules::Value(QStringLiteral("0012")), 12);
    EXPECT_EQ(DigitRules::Value(QString()), 0);
    EXPECT_GT(DigitRules::Value(QString(40, QLatin1Char('9'))), 29999990) << "saturates, no overflow";
}

}  // namespace
