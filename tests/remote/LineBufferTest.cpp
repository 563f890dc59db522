// The framing of one client's bytes into messages, without a socket: split and joined
// commands, CR LF, the line limit and the dropping of an overlong line, the remainder a
// pause ends, and the cap on what the buffer holds. Also the number and address rules
// the interpreter and the address dialog read with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteLineBuffer.h"
#include "ServerAddress.h"
#include "WireNumbers.h"

namespace {

// The messages a buffer gives for the chunks, in order: "!" for an overlong line. With
// pause, a pause follows the last chunk.
std::vector<std::string> framed(const std::vector<std::string>& chunks, bool pause = false) {
    // Each call builds a fresh buffer, so no held bytes or dropping state carry over from one case
    // to the next.
    RemoteLineBuffer buffer;
    std::vector<std::string> out;
    // Takes every line Next yields until it yields none, turning an overlong line into "!" so each
    // case's expected messages stay plain strings.
    const auto drain = [&] {
        while (auto line = buffer.Next()) out.push_back(line->overlong ? "!" : line->text.toStdString());
    };
    for (const std::string& chunk : chunks) {
        QByteArrayView rest(chunk.data(), static_cast<qsizetype>(chunk.size()));
        // Append may take only part of the chunk and returns how many bytes it took, so the loop
        // slices off that count. It drains after each pass so that serving lines frees room before
        // the rest of the chunk is offered.
        while (!rest.isEmpty()) {
            const qsizetype taken = buffer.Append(rest);
            rest = rest.sliced(taken);
            drain();
        }
    }
    // Only a pause turns an unterminated tail into a message. Without one the tail stays held, as
    // RemainderWaitsForLf expects.
    if (pause)
        if (auto line = buffer.TakeRemainder()) out.push_back(line->text.toStdString());
    return out;
}

using Lines = std::vector<std::string>;

struct FramingCase {
    const char* name;
    std::vector<std::string> chunks;
    bool pause;
    Lines messages;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

// Long255 plus LF frames whole (LongestLine), while Long256 is refused (OverlongRefusedOnce). So
// 255 bytes is the longest line, and a CR before the LF is not counted toward it
// (LongestLineWithCr).
const std::string Long256(256, 'x');
const std::string Long255(255, 'y');

// Each row gives the chunks as they arrive, whether a pause follows and the messages expected. For
// example, OverlongInPieces spreads 600 bytes over three chunks, yet yields a single "!" and then
// "f".
const FramingCase FramingCases[] = {
    {"OneLine", {"f\n"}, false, {"f"}},
    {"SplitCommandJoined", {"F 1420", "0000\n"}, false, {"F 14200000"}},
    {"SplitByteByByte", {"F", " ", "7", "0", "\n"}, false, {"F 70"}},
    {"JoinedLinesAllInOrder", {"f\nm\nv\n"}, false, {"f", "m", "v"}},
    {"JoinedAcrossChunks", {"f\nm", "\nv\n"}, false, {"f", "m", "v"}},
    {"CrLf", {"f\r\nm\r\n"}, false, {"f", "m"}},
    {"CrLfSplitBetween", {"f\r", "\n"}, false, {"f"}},
    {"EmptyLinesKept", {"\n\nf\n"}, false, {"", "", "f"}},
    {"RemainderWaitsForLf", {"f\nm"}, false, {"f"}},
    {"RemainderAfterPause", {"f\nm"}, true, {"f", "m"}},
    {"NothingAfterPauseWhenComplete", {"f\n"}, true, {"f"}},
    {"LongestLine", {Long255 + "\n"}, false, {Long255}},
    {"LongestLineWithCr", {Long255 + "\r\n"}, false, {Long255}},
    {"LongestLineCrStillToCome", {Long255 + "\r", "\n"}, false, {Long255}},
    // A line one byte too long is refused once, as soon as it is known, and its rest is
    // dropped up to its LF; the next line is served.
    {"OverlongRefusedOnce", {Long256 + "\nf\n"}, false, {"!", "f"}},
    {"OverlongInPieces",
     {std::string(200, 'a'), std::string(200, 'b'), std::string(200, 'c') + "\nf\n"},
     false,
     {"!", "f"}},
    {"OverlongNeverRunInPieces", {"F 7050000 " + std::string(600, ' ') + "\n"}, false, {"!"}},
    {"OverlongCompleteInOneChunk", {std::string(300, 'a') + "\n"}, false, {"!"}},
    {"OverlongEndsAtPause", {std::string(300, 'a')}, true, {"!"}},
    {"BinaryBytes", {std::string("\x00\xFF\x88\n", 4)}, false, {std::string("\x00\xFF\x88", 3)}},
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

}  // namespace

TEST_P(Framing, Messages) {
    const FramingCase& c = GetParam();
    EXPECT_EQ(framed(c.chunks, c.pause), c.messages);
}

// The row's name becomes the test's name, so each name must be unique and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(Remote, Framing, ::testing::ValuesIn(FramingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The input is 3000 two-byte lines, 6000 bytes in all. The first Append takes exactly Capacity and
// leaves no room, and a second Append takes nothing while the buffer is full.
TEST(LineBuffer, HoldsNoMoreThanItsCapacity) {
    RemoteLineBuffer buffer;
    std::string many;
    for (int i = 0; i < 3000; ++i) many += "f\n";
    const QByteArrayView all(many.data(), static_cast<qsizetype>(many.size()));
    EXPECT_EQ(buffer.Append(all), RemoteLineBuffer::Capacity);
    EXPECT_EQ(buffer.Room(), 0);
    EXPECT_EQ(buffer.Append(all), 0);
    ASSERT_TRUE(buffer.Next());
    // Serving one "f" frees both of its bytes, the 'f' and the LF that ended it.
    EXPECT_EQ(buffer.Room(), 2);
}

// HasRemainder already reports the tail "m" while "f" is still held, but TakeRemainder gives it
// only after Next has served "f". Taking it then leaves nothing held.
TEST(LineBuffer, RemainderOnlyOnceCompleteLinesAreServed) {
    RemoteLineBuffer buffer;
    buffer.Append("f\nm");
    EXPECT_TRUE(buffer.HasRemainder());
    EXPECT_FALSE(buffer.TakeRemainder());  // "f" is still held before it
    ASSERT_TRUE(buffer.Next());
    const auto rest = buffer.TakeRemainder();
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->text, QByteArray("m"));
    EXPECT_FALSE(buffer.HasRemainder());
}

TEST(LineBuffer, ClearForgetsEverything) {
    RemoteLineBuffer buffer;
    buffer.Append(QByteArray(300, 'a'));
    ASSERT_TRUE(buffer.Next());  // overlong: now dropping
    // Clear must also end the dropping begun by the overlong line. Otherwise "f\n" would be
    // swallowed as that line's rest and Next would yield nothing.
    buffer.Clear();
    buffer.Append("f\n");
    const auto line = buffer.Next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, QByteArray("f"));
}

// Only an optional single sign followed by digits is accepted, with no spaces, fraction, exponent
// or hex. The range is int64: INT64_MAX reads, and one more is refused.
TEST(WireNumbers, Integers) {
    const struct {
        const char* text;
        std::optional<int64_t> value;
    } rows[] = {
        {"0", 0},
        {"14200000", 14200000},
        {"-5", -5},
        {"+7", 7},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(wire::DecimalInteger(row.text), row.value) << row.text;
}

// A dot may lead or end the number, and a sign and an exponent are accepted. A comma, nan or inf,
// a value that overflows (1e999), hex floats, spaces and a lone sign or dot are refused.
TEST(WireNumbers, Reals) {
    const struct {
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"0.5", 0.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"-0.25", -0.25},
        {"+1", 1.0},
        {"1e-3", 0.001},
        {"0.500000", 0.5},
        {"0,5", std::nullopt},
        {"", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"1e999", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1..2", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+-0.5", std::nullopt},
        {"++1", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(wire::Real(row.text), row.value) << row.text;
}

// Hundredths rounds to two decimals, drops the leading zero and trailing zeros, and prints a zero
// result as "0": 0.909090 gives ".91", 0.101010 gives ".1" and 0.004 gives "0".
TEST(WireNumbers, Writing) {
    EXPECT_EQ(wire::Hundredths(1.0), "1");
    EXPECT_EQ(wire::Hundredths(0.909090), ".91");
    EXPECT_EQ(wire::Hundredths(0.494949), ".49");
    EXPECT_EQ(wire::Hundredths(0.101010), ".1");
    EXPECT_EQ(wire::Hundredths(0.0), "0");
    EXPECT_EQ(wire::Hundredths(0.004), "0");
    EXPECT_EQ(wire::Hundredths(1.5), "1.5");
    EXPECT_EQ(wire::Hundredths(-0.25), "-.25");
    // 0.125 is exact in binary, so this checks a true half, which rounds up to .13 and, for the
    // negative, to -.13.
    EXPECT_EQ(wire::Hundredths(0.125), ".13");  // halves away from zero
    EXPECT_EQ(wire::Hundredths(-0.125), "-.13");
    EXPECT_EQ(wire::General15(0.5), "0.5");
    EXPECT_EQ(wire::General15(1.0), "1");
    // General15 keeps 15 significant digits: 1/60 prints as 0.0166666666666667, with the
    // 16th-place digit rounded up.
    EXPECT_EQ(wire::General15(0.0), "0");
    EXPECT_EQ(wire::General15(1.0 / 60), "0.0166666666666667");
    // Fixed1 always shows one decimal, so 0.04 gives "0.0" and 1.0 gives "1.0".
    EXPECT_EQ(wire::Fixed1(0.04), "0.0");
    EXPECT_EQ(wire::Fixed1(0.24), "0.2");
    EXPECT_EQ(wire::Fixed1(1.0), "1.0");
    EXPECT_EQ(wire::Fixed1(-0.5), "-0.5");
}

// The text splits at the first ':', and the host may be empty. The port must be plain decimal
// digits in 1..65535, and a larger port is refused rather than wrapped: 70074 is 4538 + 65536.
TEST(ServerAddressText, Parsing) {
    const struct {
        const char* text;
        std::optional<ServerAddress> address;
    } rows[] = {
        {"127.0.0.1:4538", ServerAddress{"127.0.0.1", 4538}},
        {":4538", ServerAddress{"", 4538}},
        {"0.0.0.0:1", ServerAddress{"0.0.0.0", 1}},
        {"host:65535", ServerAddress{"host", 65535}},
        {"::1:4538", std::nullopt},  // split at the first ':'
        {"localhost", std::nullopt},
        {"127.0.0.1:", std::nullopt},
        {"127.0.0.1:abc", std::nullopt},
        {"127.0.0.1:45x", std::nullopt},
        {"127.0.0.1: 4538", std::nullopt},
        {"127.0.0.1:-1", std::nullopt},
        {"127.0.0.1:0", std::nullopt},
        {"127.0.0.1:65536", std::nullopt},
        {"127.0.0.1:70074", std::nullopt},  // not 4538 modulo 65536
        {"127.0.0.1:99999999999999999999", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ParseServerAddress(QString::fromLatin1(row.text)), row.address) << row.text;
    // Cut to 255 characters before it is read.
    EXPECT_EQ(ParseServerAddress(QString(254, QLatin1Char('h')) + QStringLiteral(":4538")), std::nullopt);
    // 249 'h' plus ":4538" is 254 characters, under the cut, so it reads whole. The 254 'h' case
    // is 259 characters, and cutting it at 255 leaves the host and ':' with no port, which is
    // refused.
    EXPECT_EQ(ParseServerAddress(QString(249, QLatin1Char('h')) + QStringLiteral(":4538")),
              (ServerAddress{QString(249, QLatin1Char('h')), 4538}));
    EXPECT_EQ(ServerAddressText(QStringLiteral("127.0.0.1"), 4538), QStringLiteral("127.0.0.1:4538"));
}
