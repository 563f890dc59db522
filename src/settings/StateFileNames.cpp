/*
 * Builds the names used for state and channel files: mode names, the name proposed on save,
 * menu-safe captions, the Channels menu list and each key's own file. Both listings go through
 * filesMatching, whose own code point sort makes results independent of the file system's order;
 * ListChannels then re-sorts by channel name, and FindOwnKeyFile takes the first match.
 */
#include "StateFileNames.h"

#include <QDir>
#include <algorithm>

namespace {

// The names of the files (hidden ones included) in folder matching pattern, matched
// case-sensitively, in code point order.
QStringList filesMatching(const QString& folder, const QString& pattern) {
    QStringList names =
        QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::NoSort);
    // QDir::NoSort leaves the file system's order, so this sort alone fixes the order.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
    return names;
}

// The first count characters of text, never splitting a surrogate pair.
QString leftCharacters(const QString& text, int count) {
    qsizetype end = 0;
    for (int n = 0; n < count && end < text.size(); ++n)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

}  // namespace

QString ModeName(int32_t mode) {
    switch (mode) {
        case modeUSB:
            return QStringLiteral("USB");
        case modeLSB:
            return QStringLiteral("LSB");
        case modeAM:
            return QStringLiteral("AM");
        case modeR3E:
            return QStringLiteral("R3E");
        case modeCW:
            return QStringLiteral("CW");
        case modeMCW:
            return QStringLiteral("MCW");
        case modeTELEX:
            return QStringLiteral("TELEX");
        case mode500:
            return QStringLiteral("500");
        case mode2182:
            return QStringLiteral("2182");
        default:
            return QString();
    }
}

QString ProposedStateFileName(const TRadioState& s, const QString& rxText, const QString& txText) {
    QString modePart;
    QString frequencyPart;
    // A negative RXFreq marks a channel: the display text is used alone and the mode part stays
    // empty, giving names like CHN.12-.dat.
    if (s.RXFreq < 0) {
        frequencyPart = rxText;
    } else {
        modePart = ModeName(s.RXMode);
        // E.g. RX USB with TX LSB gives "USB-LSB".
        if (s.TXMode != s.RXMode) modePart += QLatin1Char('-') + ModeName(s.TXMode);
        if (!s.TXOn)
            frequencyPart = rxText + QLatin1String("-TXOFF");
        else if (s.TXFreq == s.RXFreq)
            frequencyPart = rxText;
        else
            frequencyPart = rxText + QLatin1Char('-') + txText;
    }
    return frequencyPart + QLatin1Char('-') + modePart + QLatin1String(".dat");
}

QString MenuCaptionText(const QString& text) {
    QString caption = text;
    // E.g. "A&B" becomes "A&&B", shown as A&B.
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QList<ChannelItem> ListChannels(const QString& folder) {
    QStringList names = filesMatching(folder, QStringLiteral("*.dat"));
    // Stable, so among names equal apart from case the one first by code point leads.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // chopped(4) drops ".dat", so "b.dat" and "A.dat" compare as "b" and "A", and A leads.
        return a.chopped(4).compare(b.chopped(4), Qt::CaseInsensitive) < 0;
    });
    QList<ChannelItem> items;
    for (const QString& fileName : names) {
        const QString name = fileName.chopped(4);
        if (name.isEmpty()) continue;  // ".dat" names no channel
        // After the sort, names equal apart from case are adjacent, so checking only the last kept
        // item drops every later duplicate.
        if (!items.isEmpty() && items.last().name.compare(name, Qt::CaseInsensitive) == 0) continue;
        items.append({name, MenuCaptionText(name), fileName});
    }
    if (items.isEmpty()) {
        //% "No channels defined"
        const QString none = qtTrId("skanti.nochannels");
        items.append({none, MenuCaptionText(none), QString()});
    }
    return items;
}

OwnKeyFile FindOwnKeyFile(const QString& folder, const QString& prefix, const QString& emptyCaption) {
    OwnKeyFile own;
    const QStringList names = filesMatching(folder, prefix + QLatin1Char('*'));
    if (names.isEmpty()) return own;
    own.found = true;
    own.fileName = names.first();
    // The search starts after the prefix. E.g. "F500-Harbour.dat" finds ".dat" at 12, takes
    // "Harbour", and the cut gives "Harbou".
    const qsizetype dat = own.fileName.indexOf(QLatin1String(".dat"), prefix.size());
    own.caption =
        dat < 0 ? QString() : leftCharacters(own.fileName.mid(prefix.size(), dat - prefix.size()), 6);
    if (own.caption.isEmpty()) own.caption = emptyCaption;
    return own;
}
