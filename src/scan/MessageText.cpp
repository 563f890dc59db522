/*
 * Fills "%s" and "%d" markers left to right with the given values in one pass over the format.
 */
#include "MessageText.h"

QString FillMarkers(const QString& format, std::initializer_list<QString> values) {
    QString text;
    text.reserve(format.size());
    auto value = values.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A "%" at the end, or followed by any other character, is copied unchanged; "Can't create
        // file %s." with "a.csv" becomes "Can't create file a.csv.".
        if (c == QLatin1Char('%') && value != values.end() && i + 1 < format.size() &&
            (format.at(i + 1) == QLatin1Char('s') || format.at(i + 1) == QLatin1Char('d'))) {
            text.append(*value++);
            ++i;
        } else {
            text.append(c);
        }
    }
    return text;
}
