#include "ScanFile.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "MessageText.h"

namespace {

// "%.6f" of the magnitude with the integer part padded to two digits, the locale's
// decimal separator and the sign in front.
QString formatPadded(double value, int decimals, const QLocale& locale) {
    const double magnitude = std::fabs(value);
    QString text = QString::asprintf("%.*f", decimals, magnitude);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype integerDigits = point < 0 ? text.size() : point;
    if (integerDigits < 2) text.prepend(QString(2 - integerDigits, QLatin1Char('0')));
    if (point >= 0) text.replace(text.indexOf(QLatin1Char('.')), 1, locale.decimalPoint());
    // A value that rounds to zero is written without a sign.
    const bool nonZero =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (value < 0 && nonZero) text.prepend(QLatin1Char('-'));
    return text;
}

// A whole number of a set-up field: an optional sign and decimal digits, blanks around.
std::optional<int32_t> parseWhole(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const QString& text, const QLocale& locale) {
    QString t = text.trimmed();
    const QString point = locale.decimalPoint();
    if (point != QLatin1String(".")) {
        // Under a locale with another separator a point is not part of a number.
        if (t.contains(QLatin1Char('.'))) return std::nullopt;
        t.replace(point, QLatin1String("."));
    }
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString notWholeMessage(const QString& text) {
    //% "\"%1\" is not a valid whole number."
    return qtTrId("uscan.notwhole").arg(text);
}

// Lines of a file as a text file reader gives them: ended by LF, CR or CR LF, at most
// ScanFileLineLimit characters each (the rest of a longer line is passed over).
class LineReader {
  public:
    explicit LineReader(QFile& file) : file_(file) {}

    enum class Got { Line, End, Error };
    Got next(QByteArray& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (pos_ >= buffer_.size() && !fill()) return error_ ? Got::Error : (any ? Got::Line : Got::End);
            const char c = buffer_.at(pos_++);
            any = true;
            if (c == '\n') return Got::Line;
            if (c == '\r') {
                // CR LF is one line end.
                if (pos_ < buffer_.size() || fill()) {
                    if (buffer_.at(pos_) == '\n') ++pos_;
                } else if (error_) {
                    return Got::Error;
                }
                return Got::Line;
            }
            if (line.size() < ScanFileLineLimit) line.append(c);
        }
    }

  private:
    bool fill() {
        if (error_ || end_) return false;
        buffer_.resize(4096);
        const qint64 n = file_.read(buffer_.data(), buffer_.size());
        pos_ = 0;
        if (n < 0) {
            error_ = true;
            buffer_.clear();
            return false;
        }
        buffer_.resize(static_cast<qsizetype>(n));
        if (n == 0) end_ = true;
        return n > 0;
    }

    QFile& file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool error_ = false;
    bool end_ = false;
};

// The set-up fields of the first line into read; false on a conversion error.
bool readSetupFields(const QString& line, ScanFileRead& read) {
    // After the first semicolon and the quote that follows it; the whole line without one.
    const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
    const QString settings = semicolon >= 0 ? line.mid(semicolon + 2) : line;
    const QStringList fields = settings.split(QLatin1Char(':'));
    const auto field = [&fields](int n) { return n <= fields.size() ? fields.at(n - 1) : QString(); };

    std::optional<int32_t>* const wholeFields[] = {&read.Start, &read.Stop, &read.Step};
    for (int n = 1; n <= 3; ++n) {
        const std::optional<int32_t> value = parseWhole(field(n));
        if (!value) {
            read.Error = notWholeMessage(field(n));
            return false;
        }
        if (n == 3 && !ScanStepValid(*value)) {
            // The step field's rule: a negative step would never reach the stop
            // frequency, a larger one than the field holds would be sent as a
            // programmable step the unit does not take.
            //% "\"%1\" is not a valid frequency step."
            read.Error = qtTrId("uscan.badstep").arg(field(n));
            return false;
        }
        *wholeFields[n - 1] = value;
    }
    std::optional<int>* const listFields[] = {&read.Mode, &read.Bandwidth};
    for (int n = 4; n <= 5; ++n) {
        const std::optional<int32_t> value = parseWhole(field(n));
        if (!value) {
            read.Error = notWholeMessage(field(n));
            return false;
        }
        *listFields[n - 4] = *value;
    }
    // The last field ends at a colon or at the closing quote.
    const QStringList last = settings.split(QRegularExpression(QStringLiteral("[:\"]")));
    if (last.size() >= 6) read.Speaker = parseWhole(last.at(5));
    return true;
}

}  // namespace

QString ScanSetupLine(const ScanSetup& s) {
    return QStringLiteral("\"SETUP\";\"%1:%2:%3:%4:%5:%6:\"")
        .arg(s.Start)
        .arg(s.Stop)
        .arg(s.Step)
        .arg(s.Mode)
        .arg(s.Bandwidth)
        .arg(s.Speaker);
}

QString ScanPointLine(const ScanPoint& point, const QLocale& locale) {
    return formatPadded(point.MHz, 6, locale) + QLatin1Char(';') +
           formatPadded(std::round(point.Level), 0, locale);
}

QByteArray ScanFileText(const ScanSetup& setup, const std::vector<ScanPoint>& points, const QLocale& locale) {
    QByteArray text = ScanSetupLine(setup).toUtf8();
    text.append('\n');
    text.reserve(text.size() + static_cast<qsizetype>(points.size()) * 14);
    for (const ScanPoint& p : points) {
        text.append(ScanPointLine(p, locale).toUtf8());
        text.append('\n');
    }
    return text;
}

QString ProposedScanFileName(const QDateTime& now, int32_t start, int32_t stop) {
    //% "Scan-%s-%d-%d.csv"
    return FillMarkers(qtTrId("uscan.scancsvfilename"), {now.toString(QStringLiteral("dd-MM-yyyy-HH-mm-ss")),
                                                         QString::number(start), QString::number(stop)});
}

ScanFileRead ReadScanFile(const QString& path, const QLocale& locale) {
    ScanFileRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.status = ScanFileRead::CantOpen;
        return read;
    }
    LineReader lines(file);
    QByteArray bytes;
    // At the end of the file (an empty file) the first line is empty.
    if (lines.next(bytes) == LineReader::Got::Error) {
        read.status = ScanFileRead::CantRead;
        return read;
    }
    const QString first = QString::fromUtf8(bytes);
    if (!first.contains(QLatin1String("SETUP"))) {
        read.status = ScanFileRead::NoSetup;
        return read;
    }
    if (!readSetupFields(first, read)) {
        read.status = ScanFileRead::ConversionError;
        return read;
    }
    read.status = ScanFileRead::Loaded;
    for (;;) {
        const LineReader::Got got = lines.next(bytes);
        if (got == LineReader::Got::End) break;
        if (got == LineReader::Got::Error) {
            read.LineUnreadable = true;
            break;
        }
        const QString line = QString::fromUtf8(bytes);
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
        if (semicolon < 0) continue;
        const QString mhzText = line.left(semicolon);
        const QString levelText = line.mid(semicolon + 1);
        const std::optional<double> mhz = parseNumber(mhzText, locale);
        const std::optional<double> level = mhz ? parseNumber(levelText, locale) : std::nullopt;
        if (!mhz || !level) {
            //% "\"%1\" is not a valid number."
            read.Error = qtTrId("uscan.notnumber").arg(mhz ? levelText : mhzText);
            read.status = ScanFileRead::ConversionError;
            break;
        }
        read.Points.push_back({*mhz, *level});
    }
    return read;
}
