// The settings file: writing and reading back, the reading-error path and its kept copy,
// the first run, the conversion hand-over and failed writes.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>

#include "ConfigFile.h"
#include "SettingsTestSupport.h"

namespace {

// The key table as the file format gives it, with the settings each key stands for
// rendered as text so that two configurations can be compared key by key.
struct KeyView {
    // Element name as it appears in the file. The table's order is also the order the writer
    // emits, which WrittenFileReadsBackEveryValue checks.
    const char* key;
    // Renders the settings this key governs as text. ConfigVersion renders empty, so it never
    // shows a difference. TuneAtRemoteFrequencyChange joins two flags because reading that one
    // element sets both of them.
    std::function<QString(const TConfig&)> view;
};

// Gives "T" or "F" for a flag. These letters exist only for comparing views; the file itself holds
// TRUE and FALSE.
QString b(bool v) {
    return v ? QStringLiteral("T") : QStringLiteral("F");
}

// Built once on first call and then returned by reference, so every test walks the same keys in
// the same order.
const std::vector<KeyView>& keyViews() {
    static const std::vector<KeyView> views = {
        {"ConfigVersion", [](const TConfig&) { return QString(); }},
        {"SerialPortName", [](const TConfig& c) { return c.radio.SerialPortName; }},
        {"SerialPortSpeed", [](const TConfig& c) { return QString::number(c.radio.SerSpeed); }},
        {"EnableAllCmds", [](const TConfig& c) { return b(c.MENALL); }},
        {"ProgrammableStep", [](const TConfig& c) { return b(c.radio.MPROGSTEP); }},
        {"ShowCUCmds", [](const TConfig& c) { return b(c.radio.MSHOWC); }},
        {"ShowHamlibCmds", [](const TConfig& c) { return b(c.MSHOWHAMLIB); }},
        {"StartInLPMode", [](const TConfig& c) { return b(c.radio.MALWLP); }},
        {"UseUTC", [](const TConfig& c) { return b(c.MUSEUTC); }},
        {"CUv92", [](const TConfig& c) { return b(c.radio.MCU920); }},
        {"LEDColor", [](const TConfig& c) { return c.LEDColor; }},
        {"StatusReading", [](const TConfig& c) { return b(c.radio.MStatus); }},
        {"TuneAtRemoteFrequencyChange", [](const TConfig& c) { return b(c.MTCHF) + b(c.TuneOnRemoteFreq); }},
        {"Transceiver", [](const TConfig& c) { return QString::number(c.radio.Transceiver); }},
        {"InterCharacterDelay", [](const TConfig& c) { return QString::number(c.radio.InterCharDelay); }},
        {"FontMagnification", [](const TConfig& c) { return QString::number(c.FontMagnification); }},
        {"MagnifyAllFonts", [](const TConfig& c) { return b(c.MMAGAF); }},
        {"TCPServerHost", [](const TConfig& c) { return c.TCPServerHost; }},
        {"TCPServerPort", [](const TConfig& c) { return QString::number(c.TCPServerPort); }},
        {"MainWindowWidth", [](const TConfig& c) { return QString::number(c.WindowWidthCfg); }},
        {"MainWindowHeight", [](const TConfig& c) { return QString::number(c.WindowHeightCfg); }},
        {"MainWindowLeft", [](const TConfig& c) { return QString::number(c.WindowLeftCfg); }},
        {"MainWindowTop", [](const TConfig& c) { return QString::number(c.WindowTopCfg); }},
    };
    return views;
}

// Settings in which every key differs from the state before reading (and from the
// defaults): reading them shows which keys were taken from the file.
TConfig distinctConfig() {
    // Starts from the constructor's values, and each key below is then set to something else.
    TConfig c;
    // Holds a non-ASCII letter and the XML markup characters &, < and >. A round trip therefore
    // only matches if the writer escapes them and encodes UTF-8.
    c.radio.SerialPortName = QStringLiteral("/dev/ttyUSB3 \u00fc&<x>");
    c.radio.SerSpeed = 300;
    // SpeedItem has no key of its own. Reading a speed of 300 sets it to 300, so it must match
    // here for the whole-struct comparison after read-back to hold.
    c.SpeedItem = 300;
    c.MENALL = true;
    c.radio.MPROGSTEP = true;
    c.radio.MSHOWC = true;
    c.MSHOWHAMLIB = true;
    c.radio.MALWLP = true;
    c.MUSEUTC = true;
    c.radio.MCU920 = true;
    c.LEDColor = QStringLiteral("green");
    c.radio.MStatus = true;
    // The one flag set to false. WrittenFileReadsBackEveryValue expects it to appear as FALSE in
    // the written file.
    c.MTCHF = false;
    // 2, 5 and 150 are values the reader keeps. Per the ConfigKeyReading table, others such as
    // Transceiver 3, delay 3, or magnification 90 and 160 are replaced when read.
    c.radio.Transceiver = 2;
    c.radio.InterCharDelay = 5;
    c.FontMagnification = 150;
    c.MMAGAF = true;
    c.TCPServerHost = QStringLiteral("192.168.1.20");
    c.TCPServerPort = 14532;
    c.WindowWidthCfg = 700;
    c.WindowHeightCfg = 500;
    c.WindowLeftCfg = 33;
    c.WindowTopCfg = 44;
    return c;
}

WindowPlacement placementOf(const TConfig& c) {
    // A 1920x1080 screen holds a 700x500 window at 33,44 without any limiting. The written window
    // keys therefore equal the configuration's own.
    return {c.WindowWidthCfg, c.WindowHeightCfg, c.WindowLeftCfg, c.WindowTopCfg, 1920, 1080};
}

// The element names directly under the root, in document order.
QStringList elementOrder(const QByteArray& document) {
    // The first readNextStartElement enters the root, whatever its name. If there is no root
    // element at all, the result is empty.
    QXmlStreamReader r(document);
    QStringList names;
    if (!r.readNextStartElement()) return names;
    while (r.readNextStartElement()) {
        names << r.name().toString();
        // Skips the child's content, so elements nested inside a child are not listed as top-level
        // names.
        r.skipCurrentElement();
    }
    return names;
}

// document with the element key removed (text is null) or given text.
QByteArray withElement(QByteArray document, const char* key, const QString& text) {
    const QString k = QLatin1String(key);
    // Matches both the form with text and the self-closing form, plus the whitespace after it, so
    // a removal leaves no blank line. [^<]* means an element with child elements is not matched.
    QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>\\s*|<%1/>\\s*").arg(k));
    QString s = QString::fromUtf8(document);
    // A null text removes the element. An empty but non-null text writes an empty element, as
    // MainWindowWidth "" relies on. The text is inserted unescaped, and every occurrence of the
    // key is replaced.
    s.replace(element, text.isNull() ? QString() : QStringLiteral("<%1>%2</%1>\n").arg(k, text));
    return s.toUtf8();
}

class ConfigFileTest : public ::testing::Test {
  protected:
    // ConfigDir is joined without a separator.
    QString configPath() const { return home.folders.ConfigDir + QStringLiteral("Config.xml"); }
    // No suffix gives the first kept copy; ".2" gives the name used for a second, different
    // unreadable file.
    QString badPath(const QString& suffix = QString()) const {
        return home.folders.ConfigDir + QStringLiteral("Config.xml.bad") + suffix;
    }
    // Reads what is on disk into a fresh, unread configuration.
    TConfig readFresh(RecordingDialogs& dialogs) {
        // A fresh TConfig on each call. Any key the reader does not set keeps the constructor's
        // value, which is what the expected-value comparisons assume.
        TConfig c;
        ConfigFile file(c, home.folders, dialogs);
        // The result is read back through c, so ConfigFile writes into the configuration it was
        // given.
        file.ReadConfig();
        return c;
    }

    TempHome home;
    // Collects message boxes instead of showing them, so tests can count them and compare their
    // icon and text.
    RecordingDialogs dialogs;
};

TEST_F(ConfigFileTest, WrittenFileReadsBackEveryValue) {
    TConfig written = distinctConfig();
    ConfigFile file(written, home.folders, dialogs);
    // Supplies the window geometry at save time; here it is the configuration's own, so read-back
    // can match it.
    file.CurrentPlacement = [&] { return placementOf(written); };
    int captions = 0;
    // Counted to show the hook runs once per save. FailedWriteKeepsThePreviousFileAndIsReported
    // shows it also runs after a failed save.
    file.AfterSave = [&] { ++captions; };
    ASSERT_TRUE(file.SaveConfig());
    EXPECT_EQ(captions, 1);

    const QByteArray document = readAll(configPath());
    EXPECT_TRUE(document.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QStringList keys;
    for (const KeyView& k : keyViews()) keys << QLatin1String(k.key);
    EXPECT_EQ(elementOrder(document), keys);
    // Only this test checks the root name; reading ignores it, as the next test shows.
    EXPECT_TRUE(document.contains("<RavolentConfiguration>"));
    EXPECT_TRUE(document.contains("<EnableAllCmds>TRUE</EnableAllCmds>"));
    EXPECT_TRUE(document.contains("<TuneAtRemoteFrequencyChange>FALSE</TuneAtRemoteFrequencyChange>"));
    EXPECT_TRUE(document.contains("<ConfigVersion>1</ConfigVersion>"));

    RecordingDialogs readDialogs;
    const TConfig read = readFresh(readDialogs);
    // On failure, prints the texts of any boxes that appeared.
    EXPECT_TRUE(readDialogs.boxes.isEmpty()) << readDialogs.boxTexts().join(u'|').toStdString();
    TConfig expected = written;
    // ConfigLoaded is set by a successful read and is not stored in the file, so it is the one
    // field expected to differ.
    expected.ConfigLoaded = true;
    EXPECT_EQ(read, expected);
}

TEST_F(ConfigFileTest, OrderExtraElementsAndRootNameDoNotMatter) {
    const TConfig source = distinctConfig();
    // A different root name and an unknown element ahead of the keys; neither may cause a reading
    // error.
    QString doc = QStringLiteral("<?xml version=\"1.0\"?>\n<SomethingElse>\n<Extra>x</Extra>\n");
    const auto& views = keyViews();
    const QByteArray written = ConfigFile::ConfigDocument(source, placementOf(source));
    // Walks the table backwards, so every key appears in the reverse of the written order.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(QLatin1String(it->key)));
        // Copies each key's element verbatim from a real written document. captured(0) would be
        // empty if a key were missing from it.
        doc += element.match(QString::fromUtf8(written)).captured(0) + QLatin1Char('\n');
    }
    // A second element of a name is not looked at.
    doc += QStringLiteral(
        "<SerialPortSpeed>nonsense</SerialPortSpeed>\n<Nested><UseUTC>FALSE</UseUTC></Nested>\n");
    doc += QStringLiteral("</SomethingElse>\n");
    ASSERT_TRUE(writeAll(configPath(), doc.toUtf8()));

    const TConfig read = readFresh(dialogs);
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxTexts().join(u'|').toStdString();
    TConfig expected = source;
    expected.ConfigLoaded = true;
    EXPECT_EQ(read, expected);
}

// One key missing or with a text that is no value of it.
struct BrokenKey {
    const char* key;
    const char* text;  // nullptr: the element is missing
};

// Found by gtest through argument-dependent lookup, so a failing case names its key and text
// instead of raw bytes.
void PrintTo(const BrokenKey& k, std::ostream* os) {
    *os << k.key << ' ' << (k.text ? k.text : "(missing)");
}

class ConfigReadingError : public ConfigFileTest, public ::testing::WithParamInterface<BrokenKey> {};

TEST_P(ConfigReadingError, StopsAtTheKeyAndKeepsTheFile) {
    const BrokenKey broken = GetParam();
    const TConfig source = distinctConfig();
    // A nullptr text removes the element. Any other text, including the empty one, replaces its
    // content.
    const QByteArray document =
        withElement(ConfigFile::ConfigDocument(source, placementOf(source)), broken.key,
                    broken.text ? QString::fromUtf8(broken.text) : QString());
    ASSERT_TRUE(writeAll(configPath(), document));

    TConfig read;
    ConfigFile file(read, home.folders, dialogs);
    file.ReadConfig();

    // Exactly one box: the error. Reading does not also go on to report a missing file or load the
    // defaults.
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].icon, UserDialogs::Icon::Error);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Error reading config file\nThe unreadable file is kept as %1.").arg(badPath()));
    // A failed read leaves ConfigLoaded false, even though the keys before the bad one were taken.
    EXPECT_FALSE(read.ConfigLoaded);

    // The keys before the broken one are read, the others keep the values from before.
    const TConfig before;
    bool reached = false;
    for (const KeyView& k : keyViews()) {
        // reached turns true at the broken key and stays true. For a broken SerialPortSpeed,
        // SerialPortName must equal the source, and SerialPortSpeed through MainWindowTop must
        // keep TConfig's constructor values. A missing ConfigVersion leaves every key at those
        // values.
        reached = reached || std::string_view(k.key) == broken.key;
        EXPECT_EQ(k.view(read), k.view(reached ? before : source)) << k.key;
    }

    // The unreadable file is kept beside and survives the next write.
    EXPECT_EQ(file.KeptBadCopy(), badPath());
    EXPECT_EQ(readAll(badPath()), document);
    // The save succeeds because a copy was kept. It replaces Config.xml but leaves the kept copy
    // as it was.
    EXPECT_TRUE(file.SaveConfig());
    EXPECT_EQ(readAll(badPath()), document);
    EXPECT_NE(readAll(configPath()), document);
}

// Besides missing elements, the rows reject numbers out of range: 99999999999, port 70000, port
// -1, and -2147483649, one below the smallest 32-bit int. They also reject trailing junk ("1x0"),
// a fraction ("1.5"), hexadecimal ("0x10") and an empty text.
INSTANTIATE_TEST_SUITE_P(
    EachKey, ConfigReadingError,
    ::testing::Values(BrokenKey{"ConfigVersion", nullptr}, BrokenKey{"SerialPortName", nullptr},
                      BrokenKey{"SerialPortSpeed", nullptr}, BrokenKey{"SerialPortSpeed", "fast"},
                      BrokenKey{"SerialPortSpeed", "99999999999"}, BrokenKey{"EnableAllCmds", nullptr},
                      BrokenKey{"ProgrammableStep", nullptr}, BrokenKey{"ShowCUCmds", nullptr},
                      BrokenKey{"ShowHamlibCmds", nullptr}, BrokenKey{"StartInLPMode", nullptr},
                      BrokenKey{"UseUTC", nullptr}, BrokenKey{"CUv92", nullptr},
                      BrokenKey{"LEDColor", nullptr}, BrokenKey{"StatusReading", nullptr},
                      BrokenKey{"TuneAtRemoteFrequencyChange", nullptr}, BrokenKey{"Transceiver", nullptr},
                      BrokenKey{"InterCharacterDelay", nullptr}, BrokenKey{"FontMagnification", nullptr},
                      BrokenKey{"FontMagnification", "1x0"}, BrokenKey{"MagnifyAllFonts", nullptr},
                      BrokenKey{"TCPServerHost", nullptr}, BrokenKey{"TCPServerPort", nullptr},
                      BrokenKey{"TCPServerPort", "70000"}, BrokenKey{"TCPServerPort", "-1"},
                      BrokenKey{"MainWindowWidth", nullptr}, BrokenKey{"MainWindowWidth", ""},
                      BrokenKey{"MainWindowHeight", "1.5"}, BrokenKey{"MainWindowLeft", "0x10"},
                      BrokenKey{"MainWindowTop", nullptr}, BrokenKey{"MainWindowTop", "-2147483649"}),
    [](const auto& info) {
        // The index keeps names unique when one key has several malformed rows, such as
        // TCPServerPort with "70000" and "-1".
        return std::string(info.param.key) +
               (info.param.text ? "Malformed" + std::to_string(info.index) : "Missing");
    });

// A text of one key and what reading it gives.
struct KeyReading {
    const char* name;
    const char* key;
    const char* text;
    // Receives the whole configuration after reading, so a row can also check fields the key sets
    // indirectly, such as SpeedItem.
    std::function<bool(const TConfig&)> check;
};

void PrintTo(const KeyReading& r, std::ostream* os) {
    *os << r.name;
}

class ConfigKeyReading : public ConfigFileTest, public ::testing::WithParamInterface<KeyReading> {};

TEST_P(ConfigKeyReading, ReadsAsTheFormatSays) {
    const KeyReading row = GetParam();
    const TConfig source = distinctConfig();
    // Every row has a non-null text, so the element is always replaced rather than removed.
    ASSERT_TRUE(writeAll(configPath(), withElement(ConfigFile::ConfigDocument(source, placementOf(source)),
                                                   row.key, QString::fromUtf8(row.text))));
    const TConfig read = readFresh(dialogs);
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxTexts().join(u'|').toStdString();
    // These texts are accepted: none of them raises a box, and the read counts as loaded.
    EXPECT_TRUE(read.ConfigLoaded);
    EXPECT_TRUE(row.check(read));
}

// Only the exact text TRUE reads as true; "true" and "True" give false without an error.
// Magnification 90 and 160 become 100, while 150 and 200 are kept. Blue becomes yellow,
// Transceiver 3 becomes 0, and delay 3 becomes 0. Speed 2400 sets SpeedItem, but 9600 leaves
// SpeedItem at the fresh configuration's value, which the row expects to be 2400.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigKeyReading,
    ::testing::Values(
        KeyReading{"LowerCaseTrueIsFalse", "EnableAllCmds", "true",
                   [](const TConfig& c) { return !c.MENALL; }},
        KeyReading{"MixedCaseTrueIsFalse", "UseUTC", "True", [](const TConfig& c) { return !c.MUSEUTC; }},
        KeyReading{"Magnification90Is100", "FontMagnification", "90",
                   [](const TConfig& c) { return c.FontMagnification == 100; }},
        KeyReading{"Magnification160Is100", "FontMagnification", "160",
                   [](const TConfig& c) { return c.FontMagnification == 100; }},
        KeyReading{"Magnification200", "FontMagnification", "200",
                   [](const TConfig& c) { return c.FontMagnification == 200; }},
        KeyReading{"BlueIsYellow", "LEDColor", "blue",
                   [](const TConfig& c) { return c.LEDColor == "yellow"; }},
        KeyReading{"Red", "LEDColor", "red", [](const TConfig& c) { return c.LEDColor == "red"; }},
        KeyReading{"Transceiver3IsDisabled", "Transceiver", "3",
                   [](const TConfig& c) { return c.radio.Transceiver == 0; }},
        KeyReading{"Transceiver1IsDeferred", "Transceiver", "1",
                   [](const TConfig& c) { return c.radio.Transceiver == 1; }},
        KeyReading{"Delay3IsNone", "InterCharacterDelay", "3",
                   [](const TConfig& c) { return c.radio.InterCharDelay == 0; }},
        KeyReading{"Delay10", "InterCharacterDelay", "10",
                   [](const TConfig& c) { return c.radio.InterCharDelay == 10; }},
        KeyReading{"Speed2400TicksItsItem", "SerialPortSpeed", "2400",
                   [](const TConfig& c) { return c.radio.SerSpeed == 2400 && c.SpeedItem == 2400; }},
        KeyReading{"OtherSpeedLeavesTheItems", "SerialPortSpeed", "9600",
                   [](const TConfig& c) { return c.radio.SerSpeed == 9600 && c.SpeedItem == 2400; }},
        KeyReading{"TuneOnRemoteFollowsItsMark", "TuneAtRemoteFrequencyChange", "TRUE",
                   [](const TConfig& c) { return c.MTCHF && c.TuneOnRemoteFreq; }},
        KeyReading{"BlanksAroundANumber", "MainWindowWidth", " 250 ",
                   [](const TConfig& c) { return c.WindowWidthCfg == 250; }},
        KeyReading{"NegativeWindowLeftAsRead", "MainWindowLeft", "-20",
                   [](const TConfig& c) { return c.WindowLeftCfg == -20; }},
        KeyReading{"PortLimits", "TCPServerPort", "65535",
                   [](const TConfig& c) { return c.TCPServerPort == 65535; }},
        KeyReading{"EmptyHostKept", "TCPServerHost", "",
                   [](const TConfig& c) { return c.TCPServerHost.isEmpty(); }},
        KeyReading{"RemoteHostKept", "TCPServerHost", "0.0.0.0",
                   [](const TConfig& c) { return c.TCPServerHost == "0.0.0.0"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, UnusualValuesAreWrittenBackNormalised) {
    const TConfig source = distinctConfig();
    QByteArray document = ConfigFile::ConfigDocument(source, placementOf(source));
    // Both texts are accepted when read but are not the forms the writer produces.
    document = withElement(document, "MagnifyAllFonts", QStringLiteral("true"));
    document = withElement(document, "LEDColor", QStringLiteral("blue"));
    ASSERT_TRUE(writeAll(configPath(), document));
    TConfig read;
    ConfigFile file(read, home.folders, dialogs);
    file.ReadConfig();
    // The same object reads and then saves, so the values it writes are the ones it just read.
    ASSERT_TRUE(file.SaveConfig());
    const QByteArray rewritten = readAll(configPath());
    // "true" was read as false, so it is written back in the canonical uppercase form FALSE.
    EXPECT_TRUE(rewritten.contains("<MagnifyAllFonts>FALSE</MagnifyAllFonts>"));
    EXPECT_TRUE(rewritten.contains("<LEDColor>yellow</LEDColor>"));
}

TEST_F(ConfigFileTest, OtherVersionWarnsAndReadsOn) {
    const TConfig source = distinctConfig();
    ASSERT_TRUE(writeAll(configPath(), withElement(ConfigFile::ConfigDocument(source, placementOf(source)),
                                                   "ConfigVersion", QStringLiteral("2"))));
    const TConfig read = readFresh(dialogs);
    // A version other than 1 gives only a warning. Reading continues, and the result is counted as
    // loaded.
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("WARNING: unsupported config file version 2\nTriyng to read it anyway."));
    TConfig expected = source;
    expected.ConfigLoaded = true;
    EXPECT_EQ(read, expected);
}

TEST_F(ConfigFileTest, UnparsableFileReadsNothingAndEachDifferentCopyIsKept) {
    // Cut off in the middle of an end tag, so the XML cannot be parsed.
    const QByteArray broken = "<?xml version=\"1.0\"?><RavolentConfiguration><ConfigVersion>1</Config";
    ASSERT_TRUE(writeAll(configPath(), broken));
    TConfig read;
    {
        ConfigFile file(read, home.folders, dialogs);
        file.ReadConfig();
        // Nothing is taken from a file that does not parse, not even the ConfigVersion element
        // that comes before the break.
        EXPECT_EQ(read, TConfig{});
        EXPECT_EQ(readAll(badPath()), broken);
        EXPECT_TRUE(file.SaveConfig());
    }
    // The kept copy still holds the original bytes after the save and after the ConfigFile is
    // destroyed.
    EXPECT_EQ(readAll(badPath()), broken);

    // The same bad file again is not copied twice; another one gets the next name.
    ASSERT_TRUE(writeAll(configPath(), broken));
    RecordingDialogs again;
    readFresh(again);
    // The same bytes are already kept under the first name, so no second copy is made.
    EXPECT_FALSE(QFile::exists(badPath(QStringLiteral(".2"))));
    ASSERT_TRUE(writeAll(configPath(), "not xml at all"));
    RecordingDialogs third;
    readFresh(third);
    EXPECT_EQ(readAll(badPath()), broken);
    // Different unreadable bytes go under the next name, and the first copy is left untouched.
    EXPECT_EQ(readAll(badPath(QStringLiteral(".2"))), QByteArray("not xml at all"));
    ASSERT_EQ(third.boxes.size(), 1);
    // The message names the copy actually made, not the first name.
    EXPECT_TRUE(third.boxes[0].text.contains(badPath(QStringLiteral(".2"))));
}

TEST_F(ConfigFileTest, NoWriteReplacesAnUnreadableFileThatCouldNotBeKept) {
    // Larger than the files may grow while the limit holds, so the copy cannot be made.
    const QByteArray broken = QByteArray("<RavolentConfiguration>") + QByteArray(6000, 'x');
    ASSERT_TRUE(writeAll(configPath(), broken));
    TConfig read;
    ConfigFile file(read, home.folders, dialogs);
    {
        // While this guard lives, files cannot grow past 3000 bytes, so the 6000-byte copy fails.
        FileSizeLimit limit(3000);
        file.ReadConfig();
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("No copy of the unreadable file")));
        // With no copy kept, the save refuses to replace the unreadable file, returns false and
        // shows a second box.
        EXPECT_FALSE(file.SaveConfig());
        ASSERT_EQ(dialogs.boxes.size(), 2);
        EXPECT_TRUE(dialogs.boxes[1].text.startsWith(QStringLiteral("Can't write config file.")));
        EXPECT_EQ(readAll(configPath()), broken);
    }
    // Once the copy can be made, the next save makes it and writes.
    EXPECT_TRUE(file.SaveConfig());
    EXPECT_EQ(readAll(badPath()), broken);
    EXPECT_NE(readAll(configPath()), broken);
}

TEST_F(ConfigFileTest, FirstRunWritesTheDefaultsAndTheNextStartReadsThem) {
    TConfig first;
    {
        ConfigFile file(first, home.folders, dialogs);
        // No Config.xml and no older file: the defaults are loaded and written, with a single box.
        file.ReadConfig();
    }
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Config file not found, loading and saving\ndefault configuration."));
    TConfig defaults;
    SetDefaultConfig(defaults);
    EXPECT_EQ(first, defaults);
    // The defaults were not read from a file, so ConfigLoaded stays false.
    EXPECT_FALSE(first.ConfigLoaded);
    // Without a CurrentPlacement hook, the file is written with a default-constructed
    // WindowPlacement.
    EXPECT_EQ(readAll(configPath()), ConfigFile::ConfigDocument(defaults, WindowPlacement{}));

    RecordingDialogs next;
    const TConfig second = readFresh(next);
    // The file written on the first run reads without any box.
    EXPECT_TRUE(next.boxes.isEmpty());
    defaults.ConfigLoaded = true;
    EXPECT_EQ(second, defaults);
}

TEST_F(ConfigFileTest, OlderFileIsConvertedOnceAndKept) {
    const QByteArray old =
        "/dev/ttyUSB0\n300\nTRUE\n1\nFALSE\nFALSE\nFALSE\nTRUE\nred\n800\n600\n10\n20\n"
        "FALSE\nFALSE\n2\n110\n10.1.2.3:4600\nTRUE\nTRUE\n";
    // Config.dat is the older file looked for when Config.xml is absent.
    const QString oldPath = home.folders.ConfigDir + QStringLiteral("Config.dat");
    ASSERT_TRUE(writeAll(oldPath, old));
    TConfig first;
    ConfigFile file(first, home.folders, dialogs);
    file.ReadConfig();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Old format config file found, read and updated to the new XML format."));
    // A conversion counts as a load, unlike the first run with defaults.
    EXPECT_TRUE(first.ConfigLoaded);
    // The old file's speed of 300 also sets SpeedItem, just as reading the XML key does.
    EXPECT_EQ(first.SpeedItem, 300);
    // The old file is left unchanged; the converted settings go to Config.xml.
    EXPECT_EQ(readAll(oldPath), old);

    RecordingDialogs next;
    TConfig second = readFresh(next);
    // The second start reads the XML written during conversion, so no conversion box appears
    // again.
    EXPECT_TRUE(next.boxes.isEmpty());
    EXPECT_EQ(second.radio.SerialPortName, QStringLiteral("/dev/ttyUSB0"));
    // The old "host:port" line is split into host and port at the colon.
    EXPECT_EQ(second.TCPServerHost, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(second.TCPServerPort, 4600);
    // The window keys record the window as it stands when the settings are read, not
    // the geometry just read from the old file.
    EXPECT_EQ(second.WindowWidthCfg, 591);
    EXPECT_EQ(second.WindowHeightCfg, 480);
}

// These are the expected values with red in the low byte.
TEST(LightColours, PairsHaveRedInTheLowByte) {
    EXPECT_EQ(LightColoursFor(QStringLiteral("red")).dim, 0x000080u);
    EXPECT_EQ(LightColoursFor(QStringLiteral("red")).lit, 0x0000FFu);
    EXPECT_EQ(LightColoursFor(QStringLiteral("green")).lit, 0x00FF00u);
    EXPECT_EQ(LightColoursFor(QStringLiteral("yellow")).dim, 0x008080u);
    // Blue gives the lit value that, in this layout, has both red and green full.
    EXPECT_EQ(LightColoursFor(QStringLiteral("blue")).lit, 0x00FFFFu);
}

TEST_F(ConfigFileTest, WindowKeysAreLimitedToTheScreen) {
    const QByteArray document =
        ConfigFile::ConfigDocument(TConfig{}, WindowPlacement{2500, 700, -40, -3, 1920, 1080});
    EXPECT_TRUE(document.contains("<MainWindowWidth>1920</MainWindowWidth>"));
    EXPECT_TRUE(document.contains("<MainWindowHeight>700</MainWindowHeight>"));
    EXPECT_TRUE(document.contains("<MainWindowLeft>0</MainWindowLeft>"));
    EXPECT_TRUE(document.contains("<MainWindowTop>0</MainWindowTop>"));
    const QByteArray tall =
        ConfigFile::ConfigDocument(TConfig{}, WindowPlacement{800, 1500, 100, 50, 1920, 1080});
    // Height 1500 is cut to 1080, and left 100 stays because an 800-wide window fits there.
    EXPECT_TRUE(tall.contains("<MainWindowHeight>1080</MainWindowHeight>"));
    EXPECT_TRUE(tall.contains("<MainWindowLeft>100</MainWindowLeft>"));
}

TEST_F(ConfigFileTest, TextsXmlCannotHoldAreLeftOutSoTheFileReadsBack) {
    TConfig source = distinctConfig();
    // \x01 is a character XML 1.0 cannot hold, even escaped.
    source.radio.SerialPortName = QStringLiteral("/dev/tty\x01S0");
    ConfigFile file(source, home.folders, dialogs);
    file.CurrentPlacement = [&] { return placementOf(source); };
    ASSERT_TRUE(file.SaveConfig());
    RecordingDialogs readDialogs;
    const TConfig read = readFresh(readDialogs);
    EXPECT_TRUE(readDialogs.boxes.isEmpty());
    // The character is dropped on writing, so the file parses and the rest of the name survives.
    EXPECT_EQ(read.radio.SerialPortName, QStringLiteral("/dev/ttyS0"));
}

TEST_F(ConfigFileTest, FailedWriteKeepsThePreviousFileAndIsReported) {
    TConfig config = distinctConfig();
    ConfigFile file(config, home.folders, dialogs);
    int captions = 0;
    file.AfterSave = [&] { ++captions; };
    ASSERT_TRUE(file.SaveConfig());
    const QByteArray previous = readAll(configPath());
    // Snapshot of the folder's entries, to show the failed write leaves no extra file behind.
    const QStringList entries = folderEntries(home.folders.ConfigDir);

    // Changed so that a successful write would produce different bytes from the previous file.
    config.radio.SerialPortName = QStringLiteral("/dev/ttyS1");
    {
        FileSizeLimit limit(100);  // the disk fills up part-way through the write
        EXPECT_FALSE(file.SaveConfig());
    }
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].icon, UserDialogs::Icon::Error);
    EXPECT_TRUE(
        dialogs.boxes[0].text.startsWith(QStringLiteral("Can't write config file.\n") + configPath()));
    // The previous file is untouched, so a write that fails part-way never leaves a truncated
    // settings file.
    EXPECT_EQ(readAll(configPath()), previous);
    EXPECT_EQ(folderEntries(home.folders.ConfigDir), entries);  // no temporary file left
    EXPECT_EQ(captions, 2);                                     // the caller carries on
}

TEST_F(ConfigFileTest, WriteIntoAMissingFolderIsReported) {
    // The configuration folder is gone entirely. The save reports this instead of creating the
    // folder.
    ASSERT_TRUE(QDir(home.folders.ConfigDir).removeRecursively());
    TConfig config;
    ConfigFile file(config, home.folders, dialogs);
    EXPECT_FALSE(file.SaveConfig());
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Can't write config file.")));
}

}  // namespace
