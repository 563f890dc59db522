// The 64-byte state record, the command constants that carry their own CR, and the
// rule every write of the transmission keeps.

#include <gtest/gtest.h>

#include <string_view>

#include "CuCommands.h"
#include "RadioState.h"
#include "Transmission.h"

namespace {

RadioStateImage sampleImage() {
    RadioStateImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(0x11 * (i % 15) + i);
    // Boolean bytes hold 0 or 1 in a record the program wrote.
    for (const std::size_t b : {32, 33, 34, 35, 48, 49, 50, 51, 60, 61}) image[b] = b % 2;
    image[62] = 0xab;
    image[63] = 0xcd;
    return image;
}

}  // namespace

TEST(RadioState, RoundTripKeepsEveryByte) {
    const RadioStateImage image = sampleImage();
    EXPECT_EQ(encodeRadioState(decodeRadioState(image)), image);
    const TRadioState s = decodeRadioState(image);
    EXPECT_EQ(s.Reserved[0], 0xab);
    EXPECT_EQ(s.Reserved[1], 0xcd);
}

TEST(RadioState, AnyNonZeroBooleanByteReadsTrue) {
    RadioStateImage image{};
    for (const std::size_t b : {32, 33, 34, 35, 48, 49, 50, 51, 60, 61}) image[b] = 2;
    const TRadioState s = decodeRadioState(image);
    for (const bool v : {s.Speaker, s.RFAmp, s.AntAtt, s.Squelch, s.TXOn, s.Scanning, s.Duplex,
                         s.Transmitting, s.AntTXOff, s.ProgStepOn})
        EXPECT_TRUE(v);
    // Written back in the one form the program writes.
    EXPECT_EQ(encodeRadioState(s)[32], 1);
}

TEST(RadioState, LittleEndianFieldsAndChannelTwelve) {
    RadioStateImage image{};
    image[0] = 0xf4;  // RXFreq -12: channel 12
    image[1] = image[2] = image[3] = 0xff;
    image[4] = 0xc0;  // TXFreq 14200000 = 0x00D8ACC0
    image[5] = 0xac;
    image[6] = 0xd8;
    image[56] = 0x10;  // ProgStep 10000 = 0x2710
    image[57] = 0x27;
    const TRadioState s = decodeRadioState(image);
    EXPECT_EQ(s.RXFreq, -12);
    EXPECT_EQ(s.TXFreq, 14200000);
    EXPECT_EQ(s.ProgStep, 10000);
    EXPECT_EQ(encodeRadioState(s), image);
}

TEST(RadioState, DefaultStateKeepsTheReservedBytes) {
    TRadioState s = decodeRadioState(sampleImage());
    SetDefaultState(s);
    EXPECT_EQ(s.Reserved[0], 0xab);
    EXPECT_EQ(s.Reserved[1], 0xcd);

    TRadioState expected;
    expected.RXFreq = expected.TXFreq = 14200000;
    expected.TuneStep = 1000;
    expected.BFOFreq = 800;
    expected.RXMode = expected.TXMode = modeUSB;
    expected.Filter = filterNone;
    expected.AGC = agcSlow;
    expected.Speaker = true;
    expected.VolumeAtt = 80;
    expected.PowerLevel = powerFull;
    expected.TXOn = true;
    expected.Dimmer = 5;
    expected.ProgStep = 10000;
    expected.Reserved = s.Reserved;
    EXPECT_EQ(s, expected);

    TRadioState fresh;
    SetDefaultState(fresh);
    EXPECT_EQ(encodeRadioState(fresh)[62], 0);
    EXPECT_EQ(encodeRadioState(fresh)[63], 0);
}

TEST(CuCommands, ServiceCodesCarryTheirCr) {
    struct Row {
        std::string_view constant;
        std::string_view wire;
    };
    const Row rows[] = {
        {cu::cmdRXTXEnter, ":;\r"},        {cu::cmdRate10, "w0\r"},       {cu::cmdRate100, "w1\r"},
        {cu::cmdRate1k, "w2\r"},           {cu::cmdRateProg, "w3\r"},     {cu::cmdProgStep, "242\r"},
        {cu::cmdReadBFO, "244\r"},         {cu::cmdStoreBFO, "244\rd\r"}, {cu::cmdAntennaOff, "249\r"},
        {cu::cmdReadOptionReg, "279\r"},   {cu::cmdCUVersion, "246\r"},   {cu::cmdTUVersion, "247\r"},
        {cu::cmdReadHours, "241\r"},       {cu::cmdResetScanPtr, "%\r"},  {cu::cmdDormant, "f\r"},
        {cu::cmdSelfTestAuto, "200\r"},    {cu::cmdSelfTestMan, "201\r"}, {cu::cmdSelfTestFromAuto, "202\r"},
        {cu::cmdSelfTestFromMan, "203\r"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.constant, row.wire);
    EXPECT_EQ(cu::cmdOpenRemote, std::string_view("\x01\x02"));
    EXPECT_EQ(cu::cmdEnter, "\r");
}

// The rule the panel's writer and the tests' radios share: what is believed after a
// write, from the belief before it, the transmission asked for and the transmitter.
TEST(TransmissionRule, WrittenSettledAndAnOffNotTaken) {
    constexpr Transmission none{};
    constexpr Transmission keyed{.transmitting = true, .keyed = true};
    constexpr Transmission transmittingAlone{.transmitting = true};  // nothing repeats the on
    constexpr Transmission owed{.offOwed = true};
    constexpr Transmission owedNotTaken{.offOwed = true, .offNotTaken = true};
    struct Row {
        const char* name;
        Transmission now;
        Transmission next;
        bool txOn;
        Transmission written;
    };
    const Row rows[] = {
        {"KeyedWithTheTransmitterOn", none, keyed, true, keyed},
        {"NothingBeginsWithTheTransmitterOff", none, keyed, false, none},
        {"NoKeyingBeginsWithTheTransmitterOff", transmittingAlone, keyed, false, transmittingAlone},
        // A load wrote TXOn false before the restore's TX command: the belief lasts.
        {"ABeliefHeldLastsWithTheTransmitterOff", keyed, keyed, false, keyed},
        {"AnOffEndsItWithTheTransmitterOff", keyed, owed, false, owed},
        {"NothingRepeatsAnOnWhileReceiving", none, {.keyed = true}, true, none},
        {"AnOwedOffKeepsItsReason", owedNotTaken, owedNotTaken, false, owedNotTaken},
        {"AnOnTakesAnOwedOffOver", owed, keyed, true, keyed},
        // A write never ends what the unit may still have: it owes the off instead
        // (an off on its way, a link rebuilt or let go, a command not taken).
        {"AWriteThatWouldEndATransmissionOwesTheOff", keyed, none, true, owed},
        {"ItOwesTheOffWithTheTransmitterOffToo", transmittingAlone, none, false, owed},
        {"AWriteNeverDropsAnOwedOff", owed, none, true, owed},
        {"NorItsReason", owedNotTaken, {.offNotTaken = true}, true, owedNotTaken},
        {"AnOnNotBegunWithTheTransmitterOffLeavesTheOffOwed", owedNotTaken, keyed, false, owedNotTaken},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.now.Written(r.next, r.txOn), r.written);
    }
    // The ends, the only ways out of a unit that may be keyed.
    constexpr Transmission keyedAndOwed{
        .transmitting = true, .keyed = true, .offOwed = true, .offNotTaken = true};
    using End = Transmission::End;
    struct EndRow {
        const char* name;
        Transmission now;
        End end;
        Transmission ended;
    };
    const EndRow ends[] = {
        {"AnOffTakenEndsATransmission", keyed, End::OffTaken, none},
        {"AnOffTakenEndsAnOwedOff", owedNotTaken, End::OffTaken, none},
        {"AResetTakenEndsEverything", keyedAndOwed, End::ResetTaken, none},
        // The transmitter settled off transmits no more; an owed off stays owed.
        {"ASettledTransmitterEndsATransmission", keyed, End::SettledOff, none},
        {"ButNotAnOwedOff", keyedAndOwed, End::SettledOff, owedNotTaken},
    };
    for (const EndRow& r : ends) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.now.EndedBy(r.end), r.ended);
    }
    // A command that changed nothing puts back what it found, unless the transmission no
    // longer holds what it wrote (a press in the events of its send).
    EXPECT_EQ(keyed.PutBack(owed, keyed), owed);
    EXPECT_EQ(owed.PutBack(transmittingAlone, keyed), owed);
    // Settled: off is End::SettledOff, on keeps the belief.
    EXPECT_EQ(keyedAndOwed.Settled(false), owedNotTaken);
    EXPECT_EQ(keyedAndOwed.Settled(true), keyedAndOwed);
    EXPECT_EQ(keyedAndOwed.OwedOffOnly(), owedNotTaken);
    EXPECT_TRUE(transmittingAlone.MayBeKeyed());
    EXPECT_TRUE(owed.MayBeKeyed());
    EXPECT_FALSE(none.MayBeKeyed());
    // An off not taken: shown transmitting with the transmitter on, owed with it off.
    EXPECT_EQ(Transmission::OffNotTaken(true), transmittingAlone);
    EXPECT_EQ(Transmission::OffNotTaken(false), owedNotTaken);
}
