/*
 * Converts the old line-based file. SplitOldConfigLines breaks the bytes into lines,
 * ApplyOldConfigLines stores them into TConfig while counting problems, and
 * ApplyOldConfigThresholds uses that count to decide how much to reset.
 */
#include "OldConfigFile.h"

#include "ConfigValues.h"

QStringList SplitOldConfigLines(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one ending, so "a\r\nb" gives two lines.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Trailing text without an ending becomes the last line, while "a\n" gives just one line.
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

int ApplyOldConfigLines(TConfig& c, const QStringList& lines, bool unreadable) {
    const qsizetype count = unreadable ? 0 : lines.size();
    int problems = 0;
    // Reads line n (1-based) and counts the end of the file when it is reached.
    auto line = [&](qsizetype n) {
        // Reaching the last existing line also counts, so a complete 20-line file always has at
        // least one problem, and a 19-line file has two.
        if (n >= count) ++problems;
        // A line past the end reads as empty.
        return n <= count ? lines.at(n - 1) : QString();
    };
    auto number = [&](const QString& text, int fallback) {
        const auto value = ParseWholeNumber(text);
        // On failure the fallback is stored and a problem is counted.
        if (!value) ++problems;
        return value.value_or(fallback);
    };
    auto flag = [](const QString& text) { return text == QLatin1String("TRUE"); };

    c.radio.SerialPortName = line(1);
    c.radio.SerSpeed = number(line(2), 2400);
    c.radio.MStatus = flag(line(3));
    c.radio.Transceiver = TransceiverFromText(line(4));
    c.MENALL = flag(line(5));
    c.radio.MSHOWC = flag(line(6));
    c.radio.MALWLP = flag(line(7));
    c.MUSEUTC = flag(line(8));
    const QString colour = line(9);
    if (!IsLightColourName(colour)) ++problems;
    c.LEDColor = LightColourFromText(colour);
    c.WindowWidthCfg = number(line(10), 731);
    c.WindowHeightCfg = number(line(11), 628);
    c.WindowLeftCfg = number(line(12), 0);
    c.WindowTopCfg = number(line(13), 0);
    c.radio.MPROGSTEP = flag(line(14));
    c.radio.MCU920 = flag(line(15));
    c.radio.InterCharDelay = InterCharDelayFromText(line(16));
    if (const QString text = line(17); !text.isEmpty()) c.FontMagnification = number(text, 100);
    c.FontMagnification = ValidFontMagnification(c.FontMagnification);
    if (const QString text = line(18); !text.isEmpty()) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            ++problems;
        } else {
            // The host is taken even when the port after it fails.
            c.TCPServerHost = text.left(colon);
            if (const auto port = ParsePort(text.mid(colon + 1)))
                c.TCPServerPort = *port;
            else
                ++problems;
        }
    }
    if (const QString text = line(19); !text.isEmpty()) {
        c.MTCHF = flag(text);
        c.TuneOnRemoteFreq = c.MTCHF;
    }
    if (const QString text = line(20); !text.isEmpty()) c.MMAGAF = flag(text);
    return problems;
}

bool ApplyOldConfigThresholds(TConfig& c, int problems) {
    if (problems >= 6) {
        SetDefaultConfig(c);
        return true;
    }
    if (problems >= 2) {
        c.radio.MPROGSTEP = false;
        c.radio.MCU920 = false;
        c.radio.InterCharDelay = 0;
        c.FontMagnification = 100;
        c.MMAGAF = false;
    }
    return false;
}
