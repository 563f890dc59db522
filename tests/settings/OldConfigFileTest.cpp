// The older line-based settings file: line endings, short files, bad values, the problem
// count and its thresholds, read through the settings reader as at a start without
// Config.xml.
#include <gtest/gtest.h>

#include <functional>

#include "ConfigFile.h"
#include "OldConfigFile.h"
#include "SettingsTestSupport.h"

namespace {

// A complete file with good values, every one differing from the state before reading.
QStringList goodLines() {
    return {"/dev/ttyUSB0", "300", "TRUE", "2",    "TRUE", "TRUE", "TRUE", "TRUE",          "green", "800",
            "600",          "10",  "20",   "TRUE", "TRUE", "5",    "125",  "10.1.2.3:4600", "FALSE", "TRUE"};
}

// Every line gets the ending, the last one included, so a complete file ends with an ending; the
// NoEndingAfterLastLine row chops that final byte off.
QByteArray joined(const QStringList& lines, const char* ending) {
    QByteArray text;
    for (const QString& l : lines) text += l.toUtf8() + ending;
    return text;
}

// number is 1-based as in the file: withLine(good, 17, "90") replaces index 16, the magnification.
// The list is taken by value, so good itself never changes between rows.
QStringList withLine(QStringList lines, int number, const QString& text) {
    lines[number - 1] = text;
    return lines;
}

// The defaults as a conversion leaves them.
TConfig loadedDefaults() {
    // ReadConfig sets ConfigLoaded, so without it the plain defaults would never compare equal to
    // a converted config.
    TConfig c;
    SetDefaultConfig(c);
    c.ConfigLoaded = true;
    return c;
}

// problems is what ApplyOldConfigLines returns for text; check runs on the config read back
// through ConfigFile.
struct OldCase {
    const char* name;
    QByteArray text;
    int problems;
    bool messedUp;  // the "messed up" message and the defaults
    std::function<void(const TConfig&)> check;
};

// Used by the rows whose count stays at 0 or 1, where no setting is reset.
void expectAllGoodValues(const TConfig& c) {
    EXPECT_EQ(c.radio.SerialPortName, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(c.radio.SerSpeed, 300);
    EXPECT_TRUE(c.radio.MStatus);
    EXPECT_EQ(c.radio.Transceiver, 2);
    EXPECT_TRUE(c.MENALL);
    EXPECT_TRUE(c.radio.MSHOWC);
    EXPECT_TRUE(c.radio.MALWLP);
    EXPECT_TRUE(c.MUSEUTC);
    EXPECT_EQ(c.LEDColor, QStringLiteral("green"));
    EXPECT_EQ(c.WindowWidthCfg, 800);
    EXPECT_EQ(c.WindowHeightCfg, 600);
    EXPECT_EQ(c.WindowLeftCfg, 10);
    EXPECT_EQ(c.WindowTopCfg, 20);
    EXPECT_TRUE(c.radio.MPROGSTEP);
    EXPECT_TRUE(c.radio.MCU920);
    EXPECT_EQ(c.radio.InterCharDelay, 5);
    EXPECT_EQ(c.FontMagnification, 125);
    EXPECT_EQ(c.TCPServerHost, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(c.TCPServerPort, 4600);
    EXPECT_FALSE(c.MTCHF);
    EXPECT_FALSE(c.TuneOnRemoteFreq);
    EXPECT_TRUE(c.MMAGAF);
}

// The later settings reset by a count of 2 to 5; what was read before them stays.
void expectPartialReset(const TConfig& c) {
    EXPECT_EQ(c.radio.SerialPortName, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(c.WindowHeightCfg, 600);
    EXPECT_FALSE(c.radio.MPROGSTEP);
    EXPECT_FALSE(c.radio.MCU920);
    EXPECT_EQ(c.radio.InterCharDelay, 0);
    EXPECT_EQ(c.FontMagnification, 100);
    EXPECT_FALSE(c.MMAGAF);
}

// The counts show the thresholds. A complete 20-line file gives 1, and each missing line adds one:
// 19 lines give 2 and 16 give 5. Each unreadable value adds one more. At 6, as with 15 lines, the
// messed-up message and the full defaults follow.
std::vector<OldCase> oldCases() {
    const QStringList good = goodLines();
    return {
        {"CompleteLF", joined(good, "\n"), 1, false, expectAllGoodValues},
        {"CompleteCR", joined(good, "\r"), 1, false, expectAllGoodValues},
        {"CompleteCRLF", joined(good, "\r\n"), 1, false, expectAllGoodValues},
        {"NoEndingAfterLastLine", joined(good, "\n").chopped(1), 1, false, expectAllGoodValues},
        {"LinesAfterTheTwentiethIgnored", joined(good + QStringList{"extra", "more"}, "\r\n"), 0, false,
         expectAllGoodValues},
        {"NineteenLines", joined(good.mid(0, 19), "\n"), 2, false,
         [](const TConfig& c) {
             expectPartialReset(c);
             EXPECT_FALSE(c.MTCHF);
         }},
        {"SixteenLines", joined(good.mid(0, 16), "\r"), 5, false,
         [](const TConfig& c) {
             expectPartialReset(c);
             // Lines 18 and 19 are empty: host, port and the TUNE mark stay as before.
             EXPECT_EQ(c.TCPServerHost, QStringLiteral("127.0.0.1"));
             EXPECT_EQ(c.TCPServerPort, 4538);
             EXPECT_TRUE(c.MTCHF);
             EXPECT_FALSE(c.TuneOnRemoteFreq);
         }},
        {"FifteenLines", joined(good.mid(0, 15), "\r\n"), 6, true,
         [](const TConfig& c) { EXPECT_EQ(c, loadedDefaults()); }},
        {"Empty", QByteArray(), 26, true,
         [](const TConfig& c) { EXPECT_EQ(c.LEDColor, QStringLiteral("yellow")); }},
        {"Magnification90", joined(withLine(good, 17, "90"), "\n"), 1, false,
         [](const TConfig& c) { EXPECT_EQ(c.FontMagnification, 100); }},
        {"MagnificationNotANumber", joined(withLine(good, 17, "big"), "\n"), 2, false,
         [](const TConfig& c) { EXPECT_EQ(c.FontMagnification, 100); }},
        {"AddressWithoutColon", joined(withLine(good, 18, "hostonly"), "\n"), 2, false,
         [](const TConfig& c) {
             // Without a colon neither host nor port is taken, and the unreadable address adds one
             // to the count.
             EXPECT_EQ(c.TCPServerHost, QStringLiteral("127.0.0.1"));
             EXPECT_EQ(c.TCPServerPort, 4538);
         }},
        {"PortOutOfRange", joined(withLine(good, 18, "10.0.0.5:70000"), "\n"), 2, false,
         [](const TConfig& c) {
             // 70000 is above the largest port, 65535, so the host part is taken but the port
             // keeps 4538.
             EXPECT_EQ(c.TCPServerHost, QStringLiteral("10.0.0.5"));
             EXPECT_EQ(c.TCPServerPort, 4538);
         }},
        {"PortNotANumber", joined(withLine(good, 18, "10.0.0.5:x"), "\n"), 2, false,
         [](const TConfig& c) { EXPECT_EQ(c.TCPServerPort, 4538); }},
        {"BlueLights", joined(withLine(good, 9, "blue"), "\n"), 2, false,
         [](const TConfig& c) { EXPECT_EQ(c.LEDColor, QStringLiteral("yellow")); }},
        {"BadSpeedAndWidth", joined(withLine(withLine(good, 2, "fast"), 10, "99999999999"), "\n"), 3, false,
         [](const TConfig& c) {
             // "fast" and the overflowing width each add one, giving 1 + 2 = 3. That lies in the
             // 2-to-5 band, so the partial reset follows too.
             EXPECT_EQ(c.radio.SerSpeed, 2400);
             EXPECT_EQ(c.SpeedItem, 2400);
             EXPECT_EQ(c.WindowWidthCfg, 731);
             expectPartialReset(c);
         }},
        {"BadGeometry", joined(withLine(withLine(good, 11, "tall"), 13, "-"), "\n"), 3, false,
         [](const TConfig& c) {
             // An unreadable height falls back to 628, and a lone minus sign for the top falls
             // back to 0.
             EXPECT_EQ(c.WindowHeightCfg, 628);
             EXPECT_EQ(c.WindowTopCfg, 0);
         }},
        {"EmptyLine19LeavesTheMark", joined(withLine(good, 19, ""), "\n"), 1, false,
         [](const TConfig& c) {
             EXPECT_TRUE(c.MTCHF);
             EXPECT_FALSE(c.TuneOnRemoteFreq);
         }},
        {"UnknownFollowAndDelay", joined(withLine(withLine(good, 4, "7"), 16, "3"), "\n"), 1, false,
         [](const TConfig& c) {
             // A follow mode of 7 and a delay of 3 both fall back to 0 without adding to the
             // count.
             EXPECT_EQ(c.radio.Transceiver, 0);
             EXPECT_EQ(c.radio.InterCharDelay, 0);
         }},
    };
}

// GoogleTest finds this by argument lookup and prints only the row name instead of the file bytes.
void PrintTo(const OldCase& c, std::ostream* os) {
    *os << c.name;
}

// Each test gets its own TempHome, so neither Config.dat nor the converted file carries over
// between rows.
class OldConfigFile : public ::testing::TestWithParam<OldCase> {
  protected:
    TempHome home;
    RecordingDialogs dialogs;
};

TEST_P(OldConfigFile, ConvertsWithTheProblemCount) {
    const OldCase& row = GetParam();
    TConfig counted;
    // Here the same text is applied to a fresh config directly, and only the count is checked.
    EXPECT_EQ(ApplyOldConfigLines(counted, SplitOldConfigLines(row.text)), row.problems);

    // Config.dat is written into the fresh ConfigDir, and ReadConfig then converts it.
    ASSERT_TRUE(writeAll(home.folders.ConfigDir + QStringLiteral("Config.dat"), row.text));
    TConfig read;
    ConfigFile file(read, home.folders, dialogs);
    file.ReadConfig();
    QStringList expectedBoxes{
        QStringLiteral("Old format config file found, read and updated to the new XML format.")};
    // The conversion box always comes first; the messed-up box is appended only for rows whose
    // count leads to the defaults.
    if (row.messedUp)
        expectedBoxes << QStringLiteral("Very old or messed up config file,\nstarting with a default one.");
    EXPECT_EQ(dialogs.boxTexts(), expectedBoxes);
    EXPECT_TRUE(read.ConfigLoaded);
    row.check(read);
    // The converted file is written, while the old Config.dat stays byte for byte as it was.
    EXPECT_TRUE(QFile::exists(file.ConfigPath()));
    EXPECT_EQ(readAll(home.folders.ConfigDir + QStringLiteral("Config.dat")), row.text);
}

// Row names become test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, OldConfigFile, ::testing::ValuesIn(oldCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OldConfigFileLines, EveryEndingSplitsTheSame) {
    // A trailing ending adds no empty line, but two endings in a row give one empty line.
    const QStringList expected{"a", "", "b", "c"};
    EXPECT_EQ(SplitOldConfigLines("a\n\nb\nc\n"), expected);
    EXPECT_EQ(SplitOldConfigLines("a\r\rb\rc"), expected);
    EXPECT_EQ(SplitOldConfigLines("a\r\n\r\nb\r\nc\r\n"), expected);
    // In mixed text, \r\n counts as one ending, so the \n after it is what makes the empty line.
    EXPECT_EQ(SplitOldConfigLines("a\r\n\nb\rc"), expected);
}

// ReadConfig_old called when the file has become unreadable or has gone since it was seen.
TEST(OldConfigFileRead, UnreadableOrVanishedFileGivesTheDefaults) {
    struct Row {
        bool unreadable;
        const char* message;
    };
    for (const Row row : {Row{true, "Very old or messed up config file,\nstarting with a default one."},
                          Row{false, "Config file not found, loading and saving\ndefault configuration."}}) {
        TempHome home;
        RecordingDialogs dialogs;
        if (row.unreadable) {
            // A folder at the file's path makes Config.dat exist but fail to open as a file; the
            // other row has no Config.dat at all.
            ASSERT_TRUE(QDir().mkpath(home.folders.ConfigDir + QStringLiteral("Config.dat")));
        }
        TConfig read;
        ConfigFile file(read, home.folders, dialogs);
        file.ReadConfig_old();
        EXPECT_EQ(dialogs.boxTexts(), QStringList{QString::fromUtf8(row.message)});
        // Both cases leave exactly the defaults, with ConfigLoaded set.
        EXPECT_EQ(read, loadedDefaults());
    }
}

}  // namespace
