/*
 * Reads and writes the XML settings file through one table of key rules. Each rule pairs a reader,
 * which parses an element's text into TConfig, with a writer, which renders the field back.
 * ReadConfig picks the path: readXml maps the root's children by name and applies every rule in
 * table order, stopping at the first missing or rejected key. On such a failure keepBadCopy keeps
 * the unreadable bytes under a free .bad name. SaveConfig builds its document from the same table,
 * so the written keys and their order match what the reader requires, and badCopyPending_ carries
 * a failed read over to later saves.
 */
#include "ConfigFile.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>

#include "ConfigValues.h"
#include "OldConfigFile.h"
#include "SafeFile.h"
#include "UserDialogs.h"

namespace {

// readXml asks for one byte more than this, so a longer file shows up as too large and is refused
// rather than parsed cut short.
constexpr qint64 MaxConfigSize = 1 << 20;  // a larger file is not one of ours
// Copies are named Config.xml.bad, then Config.xml.bad.2 up to Config.xml.bad.9; when all nine
// names hold other content, no copy is kept.
constexpr int MaxBadCopies = 9;

using KeyReader = bool (*)(TConfig&, const QString&);
using KeyWriter = QString (*)(const TConfig&, const WindowPlacement&);

// The writer also receives the window placement because the four window keys are saved from it,
// not from the Cfg fields.
struct KeyRule {
    const char* key;
    KeyReader read;  // false: the text is not a value of this key
    KeyWriter write;
};

// Stores a whole number in target; false when the text is none.
bool readNumber(const QString& text, int& target) {
    // ParseWholeNumber trims blanks and refuses values outside 32 bits, so " 2400 " stores 2400,
    // while "2400b" leaves target unchanged and fails the key.
    const auto value = ParseWholeNumber(text);
    if (value) target = *value;
    return value.has_value();
}

// The smaller of size and the screen's extent (when a screen is known).
int limitToScreen(int size, int screen) {
    // For example, client 2000 on screen 1920 gives 1920, and screen 0 keeps 2000.
    return screen > 0 && screen < size ? screen : size;
}

// Only the exact text "TRUE" reads as true; any other text, "true" included, reads as false, and a
// boolean key never fails the reading.
#define KEY_BOOL(name, field)                                                          \
    {                                                                                  \
        name,                                                                          \
            [](TConfig& c, const QString& t) {                                         \
                c.field = t == QLatin1String("TRUE");                                  \
                return true;                                                           \
            },                                                                         \
            [](const TConfig& c, const WindowPlacement&) { return BoolText(c.field); } \
    }

// The settings file's keys, in the order they are written and read.
const KeyRule KeyRules[] = {
    {"ConfigVersion", [](TConfig&, const QString&) { return true; },
     [](const TConfig&, const WindowPlacement&) { return QStringLiteral("1"); }},
    {"SerialPortName",
     [](TConfig& c, const QString& t) {
         c.radio.SerialPortName = t;
         return true;
     },
     [](const TConfig& c, const WindowPlacement&) { return c.radio.SerialPortName; }},
    {"SerialPortSpeed", [](TConfig& c, const QString& t) { return readNumber(t, c.radio.SerSpeed); },
     [](const TConfig& c, const WindowPlacement&) { return QString::number(c.radio.SerSpeed); }},
    KEY_BOOL("EnableAllCmds", MENALL),
    KEY_BOOL("ProgrammableStep", radio.MPROGSTEP),
    KEY_BOOL("ShowCUCmds", radio.MSHOWC),
    KEY_BOOL("ShowHamlibCmds", MSHOWHAMLIB),
    KEY_BOOL("StartInLPMode", radio.MALWLP),
    KEY_BOOL("UseUTC", MUSEUTC),
    KEY_BOOL("CUv92", radio.MCU920),
    {"LEDColor",
     [](TConfig& c, const QString& t) {
         // An unknown colour name reads as yellow instead of failing the reading.
         c.LEDColor = LightColourFromText(t);
         return true;
     },
     [](const TConfig& c, const WindowPlacement&) { return c.LEDColor; }},
    KEY_BOOL("StatusReading", radio.MStatus),
    {"TuneAtRemoteFrequencyChange",
     [](TConfig& c, const QString& t) {
         c.MTCHF = t == QLatin1String("TRUE");
         // The server's follow flag starts out equal to the saved mark.
         c.TuneOnRemoteFreq = c.MTCHF;
         return true;
     },
     [](const TConfig& c, const WindowPlacement&) { return BoolText(c.MTCHF); }},
    {"Transceiver",
     [](TConfig& c, const QString& t) {
         // Any text other than "1" or "2" reads as 0, so this key never fails.
         c.radio.Transceiver = TransceiverFromText(t);
         return true;
     },
     [](const TConfig& c, const WindowPlacement&) {
         // Values other than 1 and 2 are written as 0, so the file only holds what
         // TransceiverFromText reads back.
         return QString::number(c.radio.Transceiver == 1 || c.radio.Transceiver == 2 ? c.radio.Transceiver
                                                                                     : 0);
     }},
    {"InterCharacterDelay",
     [](TConfig& c, const QString& t) {
         c.radio.InterCharDelay = InterCharDelayFromText(t);
         return true;
     },
     [](const TConfig& c, const WindowPlacement&) {
         // The round trip through InterCharDelayFromText writes any delay other than 2, 5 or 10 as
         // 0; for example, 3 is saved as "0".
         return QString::number(InterCharDelayFromText(QString::number(c.radio.InterCharDelay)));
     }},
    {"FontMagnification",
     [](TConfig& c, const QString& t) {
         int value = 0;
         // A non-number fails the reading; a number the menu does not offer reads as 100, so 120
         // gives 100.
         if (!readNumber(t, value)) return false;
         c.FontMagnification = ValidFontMagnification(value);
         return true;
     },
     [](const TConfig& c, const WindowPlacement&) { return QString::number(c.FontMagnification); }},
    KEY_BOOL("MagnifyAllFonts", MMAGAF),
    {"TCPServerHost",
     [](TConfig& c, const QString& t) {
         c.TCPServerHost = t;
         return true;
     },
     [](const TConfig& c, const WindowPlacement&) { return c.TCPServerHost; }},
    {"TCPServerPort",
     [](TConfig& c, const QString& t) {
         // A port outside 0..65535, such as "70000", fails the key and leaves the old port.
         const auto port = ParsePort(t);
         if (port) c.TCPServerPort = *port;
         return port.has_value();
     },
     [](const TConfig& c, const WindowPlacement&) { return QString::number(c.TCPServerPort); }},
    {"MainWindowWidth", [](TConfig& c, const QString& t) { return readNumber(t, c.WindowWidthCfg); },
     [](const TConfig&, const WindowPlacement& p) {
         // The saved size comes from the live placement, not from WindowWidthCfg or
         // WindowHeightCfg.
         return QString::number(limitToScreen(p.clientWidth, p.screenWidth));
     }},
    {"MainWindowHeight", [](TConfig& c, const QString& t) { return readNumber(t, c.WindowHeightCfg); },
     [](const TConfig&, const WindowPlacement& p) {
         return QString::number(limitToScreen(p.clientHeight, p.screenHeight));
     }},
    {"MainWindowLeft", [](TConfig& c, const QString& t) { return readNumber(t, c.WindowLeftCfg); },
     [](const TConfig&, const WindowPlacement& p) { return QString::number(p.left < 0 ? 0 : p.left); }},
    {"MainWindowTop", [](TConfig& c, const QString& t) { return readNumber(t, c.WindowTopCfg); },
     [](const TConfig&, const WindowPlacement& p) { return QString::number(p.top < 0 ? 0 : p.top); }},
};

#undef KEY_BOOL

// The text of the first element of each name directly under the root; nothing when the
// document is not well-formed XML.
std::optional<QHash<QString, QString>> parseElements(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    QHash<QString, QString> elements;
    // The first start element is the root, and its name is not checked; a document with no element
    // gives nothing.
    if (!reader.readNextStartElement()) return std::nullopt;
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        // IncludeChildElements joins the text of nested children, so a nested element yields text
        // instead of a parse error, and the reader continues after its end tag.
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        // With duplicate names, the first one wins.
        if (!elements.contains(name)) elements.insert(name, text);
    }
    while (!reader.atEnd() && !reader.hasError()) reader.readNext();
    if (reader.hasError()) return std::nullopt;
    return elements;
}

// Text the XML writer can put out: characters XML 1.0 cannot hold are left out, so a
// written file always reads back.
QString xmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A proper surrogate pair is copied as a unit, so characters outside the BMP survive.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        // Lone surrogates and U+FFFE and U+FFFF are not XML characters, so they are dropped.
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
        out += c;
    }
    return out;
}

QString programName() {
    //% "Ravolent "
    return qtTrId("skanti.progname").trimmed();
}

QString errorTitle() {
    //% "Error"
    return qtTrId("skanti.error");
}

}  // namespace

ConfigFile::ConfigFile(TConfig& config, const UserFolders& folders, UserDialogs& dialogs)
    : config_(config), folders_(folders), dialogs_(dialogs) {}

void ConfigFile::ReadConfig() {
    // The XML file takes precedence; Config.dat is only converted when Config.xml is absent.
    if (QFileInfo::exists(ConfigPath())) {
        if (readXml()) {
            config_.ConfigLoaded = true;
        } else {
            // Set before keepBadCopy, which clears it on success, so that if no copy can be made
            // every later save retries first and refuses to overwrite the file.
            badCopyPending_ = true;
            //% "Error reading config file"
            QString text = qtTrId("skanti.errorreadingconf");
            if (keepBadCopy())
                //% "The unreadable file is kept as %1."
                text += QLatin1Char('\n') + qtTrId("skanti.configkept").arg(keptBadCopy_);
            else
                //% "No copy of the unreadable file could be made: it is not replaced until one can be."
                text += QLatin1Char('\n') + qtTrId("skanti.confignotkept");
            dialogs_.ShowMessage(errorTitle(), text, UserDialogs::Icon::Error);
        }
    } else if (QFileInfo::exists(OldConfigPath())) {
        //% "Old format config file found, read and updated to the new XML format."
        dialogs_.ShowMessage(programName(), qtTrId("skanti.oldupdating"), UserDialogs::Icon::Information);
        // ReadConfig_old sets ConfigLoaded, and the save right after writes Config.xml, so the
        // next run takes the XML branch.
        ReadConfig_old();
        SaveConfig();
    } else {
        //% "Config file not found, loading and saving\ndefault configuration."
        dialogs_.ShowMessage(programName(), qtTrId("skanti.confignotfound"), UserDialogs::Icon::Information);
        // This branch leaves ConfigLoaded as it was; the save here writes the defaults regardless.
        SetDefaultConfig(config_);
        SaveConfig();
    }
    // Runs after every branch; a speed such as 9600 leaves the ticked item as it was.
    if (config_.radio.SerSpeed == 300 || config_.radio.SerSpeed == 2400)
        config_.SpeedItem = config_.radio.SerSpeed;
}

bool ConfigFile::readXml() {
    const FileContent content = ReadFileStart(ConfigPath(), MaxConfigSize + 1);
    std::optional<QHash<QString, QString>> elements;
    // A failed read, an oversized file or a parse error leaves elements empty, so nothing is
    // applied and the reading fails.
    if (content.status == FileContent::Read && content.bytes.size() <= MaxConfigSize)
        elements = parseElements(content.bytes);
    if (!elements) return false;
    for (const KeyRule& rule : KeyRules) {
        const auto found = elements->constFind(QLatin1String(rule.key));
        // Rules already applied keep their values in config_, so a failure here leaves a mix of
        // file values and earlier values.
        if (found == elements->cend() || !rule.read(config_, *found)) return false;
        // The first rule is ConfigVersion; its reader accepts any text, so an unknown version only
        // warns and the reading continues.
        if (&rule == &KeyRules[0] && *found != QLatin1String("1"))
            //% "WARNING: unsupported config file version %1\nTriyng to read it anyway."
            dialogs_.ShowMessage(programName(), qtTrId("skanti.unsupportedconfig").arg(*found),
                                 UserDialogs::Icon::Warning);
    }
    return true;
}

bool ConfigFile::keepBadCopy() {
    const qint64 size = QFileInfo(ConfigPath()).size();
    const FileContent original = ReadFileStart(ConfigPath(), size);
    // Reading exactly the current size and checking the length means a short or failed read keeps
    // no partial copy.
    if (original.status != FileContent::Read || original.bytes.size() != size) return false;
    // An older copy that differs is never replaced: the next free name is taken.
    for (int n = 1; n <= MaxBadCopies; ++n) {
        QString name = QLatin1String(BadConfigFileName);
        // n = 1 gives Config.xml.bad and n = 2 gives Config.xml.bad.2.
        if (n > 1) name += QLatin1Char('.') + QString::number(n);
        const QString path = folders_.ConfigDir + name;
        const QFileInfo info(path);
        bool kept = false;
        if (!info.exists()) {
            // A failed write ends the search at once; no further names are tried.
            if (!WriteFileSafely(path, original.bytes)) return false;
            kept = true;
        } else if (info.isFile() && info.size() == size) {
            const FileContent older = ReadFileStart(path, size);
            kept = older.status == FileContent::Read && older.bytes == original.bytes;
        }
        if (kept) {
            keptBadCopy_ = path;
            // Clearing the flag lets the next SaveConfig replace the unreadable file.
            badCopyPending_ = false;
            return true;
        }
    }
    return false;
}

QByteArray ConfigFile::ConfigDocument(const TConfig& config, const WindowPlacement& placement) {
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("RavolentConfiguration"));
    // Uses the same table as readXml, so every key the reader requires is written, in its order,
    // and ConfigVersion is always "1".
    for (const KeyRule& rule : KeyRules)
        writer.writeTextElement(QLatin1String(rule.key), xmlText(rule.write(config, placement)));
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

bool ConfigFile::SaveConfig(QString* failure) {
    QString reason;
    bool written = false;
    // While the unreadable file has no copy, each save first tries again to keep one and writes
    // nothing if that fails.
    if (badCopyPending_ && !keepBadCopy())
        reason = qtTrId("skanti.confignotkept");
    else
        written = WriteFileSafely(
            ConfigPath(), ConfigDocument(config_, CurrentPlacement ? CurrentPlacement() : WindowPlacement{}),
            &reason);
    if (!written) {
        //% "Can't write config file."
        const QString text =
            qtTrId("skanti.cantwriteconf") + QLatin1Char('\n') + ConfigPath() + QLatin1Char('\n') + reason;
        // A caller that passes failure gets the text and shows it itself; no box is shown.
        if (failure)
            *failure = text;
        else
            dialogs_.ShowMessage(errorTitle(), text, UserDialogs::Icon::Error);
    }
    // Runs whether or not the file was written.
    if (AfterSave) AfterSave();
    return written;
}

void ConfigFile::ReadConfig_old() {
    // Reads at most MaxConfigSize bytes of the old file.
    const FileContent content = ReadFileStart(OldConfigPath(), MaxConfigSize);
    // Missing here means the file disappeared after ReadConfig found it.
    if (content.status == FileContent::Missing) {
        dialogs_.ShowMessage(programName(), qtTrId("skanti.confignotfound"), UserDialogs::Icon::Information);
        SetDefaultConfig(config_);
    } else {
        // An unreadable file counts every line as past the end, which gives at least 20 problems
        // and therefore the defaults.
        const int problems = ApplyOldConfigLines(config_, SplitOldConfigLines(content.bytes),
                                                 content.status == FileContent::Unreadable);
        if (ApplyOldConfigThresholds(config_, problems))
            //% "Very old or messed up config file,\nstarting with a default one."
            dialogs_.ShowMessage(programName(), qtTrId("skanti.configmessedup"), UserDialogs::Icon::Warning);
    }
    // Set even when the defaults were applied, so close-down writes the settings.
    config_.ConfigLoaded = true;
}
