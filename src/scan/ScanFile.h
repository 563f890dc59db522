#pragma once
// Band-scan files: CSV text, one record per line, lines ended by LF.
//
//   "SETUP";"start:stop:step:mode:bandwidth:speaker:"     (whole numbers; -1: no selection)
//   07.000000;05                                          (MHz ; level), one line per point
//
// Numbers in the point lines use the decimal separator of the given locale (a comma
// under locales that use one; hence the semicolon between the fields). Frequencies have
// at least two integer digits and exactly six decimals, levels are rounded to whole
// numbers with at least two digits.

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

#include "ScanSetup.h"

// The first line: start, stop and step as they stand, then the three list indices.
QString ScanSetupLine(const ScanSetup& setup);
// "07.000000;05" in the locale's number format.
QString ScanPointLine(const ScanPoint& point, const QLocale& locale);
// The whole file: the set-up line and one line per point, each ended by LF.
QByteArray ScanFileText(const ScanSetup& setup, const std::vector<ScanPoint>& points, const QLocale& locale);
// "Scan-DD-MM-YYYY-hh-mm-ss-start-stop.csv" for the given local time.
QString ProposedScanFileName(const QDateTime& now, int32_t start, int32_t stop);

// Lines longer than this are cut there; the rest of such a line is passed over.
inline constexpr int ScanFileLineLimit = 255;

// What reading a band-scan file gave, in the order the reader met it.
struct ScanFileRead {
    enum Status {
        Loaded,           // the whole file was read
        CantOpen,         // the file could not be opened (missing, a folder, no permission)
        CantRead,         // the first line could not be read
        NoSetup,          // the first line does not contain "SETUP" (also an empty file)
        ConversionError,  // a set-up field or a point line is not a number: see error
    };
    Status status = CantOpen;
    // The set-up fields taken from the first line, each as a whole number: start, stop
    // and step up to the first field that is not one (a step that is not ScanStepValid
    // is not taken, with its message); the list indices as they stand in the file (the
    // caller applies those that fit its lists). Speaker is empty when its field is not a
    // whole number; that does not end the reading.
    std::optional<int32_t> Start, Stop, Step;
    std::optional<int> Mode, Bandwidth, Speaker;
    // The points read, in file order, up to a point line that is not two numbers.
    std::vector<ScanPoint> Points;
    // A point line could not be read: it was passed over, and the reading ended there
    // (a read error does not go away by reading on).
    bool LineUnreadable = false;
    // The conversion error, for the user.
    QString Error;
};

// Reads a band-scan file, the point numbers in the locale's format. Never throws; a
// file of any content gives one of the statuses above.
ScanFileRead ReadScanFile(const QString& path, const QLocale& locale);
