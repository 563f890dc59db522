/*
 * Builds the texts of the digit displays and meters from the radio state. A frequency of zero or
 * below stands for a channel, and a positive one is shown in kHz. SplitIntoPlaces and JoinPlaces
 * move a text into one character per place and back. Meter levels are clamped once, so the number
 * and its label always agree.
 */
#include "DisplayFormat.h"

#include <QCoreApplication>
#include <cstdint>

namespace display {

namespace {

QString channelText(int32_t freq) {
    // Negating in 64 bits gives the channel number (-12 gives "CHN.12"), and the widening keeps
    // the most negative int32 from overflowing.
    return QStringLiteral("CHN.") + QString::number(-int64_t{freq});
}

}  // namespace

QString RXText(const TRadioState& state, bool step10Display) {
    if (state.Scanning) return QStringLiteral("SCAN");
    if (state.RXFreq <= 0) return channelText(state.RXFreq);
    const double kHz = state.RXFreq / 1000.0;
    // 14200000 Hz gives 14200.00 and then "14200.00", which fills 8 places. rightJustified only
    // pads, so a longer text keeps all its characters.
    if (state.TuneStep == 10 || step10Display) return QString::number(kHz, 'f', 2).rightJustified(8);
    return QString::number(kHz, 'f', 1).rightJustified(7) + QLatin1Char(' ');
}

QString TXText(const TRadioState& state) {
    if (state.Scanning) return QStringLiteral("SCAN");
    if (state.TXFreq <= 0) return channelText(state.TXFreq);
    // The frequency is positive here, so integer division cuts down to whole 100 Hz: 14200070
    // becomes 14200000 and is shown as " 14200.0".
    const double kHz = (state.TXFreq / 100 * 100) / 1000.0;
    return QString::number(kHz, 'f', 1).rightJustified(7);
}

QStringList SplitIntoPlaces(const QString& text, int width, int labels) {
    const QString padded = text.rightJustified(width);
    QStringList places;
    // "SCAN" with width 8 becomes "    SCAN", one character per place. A text longer than width is
    // not cut, so its characters past `labels` are dropped here.
    for (int i = 0; i < labels; ++i) places << (i < padded.size() ? QString(padded.at(i)) : QString());
    return places;
}

QString JoinPlaces(const QStringList& places) {
    QString joined = places.join(QString());
    // Characters below code 33 are the space and the control characters; both ends are trimmed of
    // them, and the inner ones stay.
    qsizetype start = 0;
    qsizetype end = joined.size();
    while (start < end && joined.at(start).unicode() < 33) ++start;
    while (end > start && joined.at(end - 1).unicode() < 33) --end;
    return joined.mid(start, end - start);
}

QString FormatBFOFreq(const QString& reply) {
    // The third argument true cuts a longer reply to 3 characters, and padding with '?' makes the
    // index 2 below always valid: "+0" gives "+0.? kHz".
    const QString r = reply.leftJustified(3, QLatin1Char('?'), true);
    return r.left(2) + QLatin1Char('.') + r.at(2) + QStringLiteral(" kHz");
}

int ClampMeterLevel(int level) {
    return std::clamp(level, 0, 20);
}

QString SMeterLabel(int level) {
    static const char* const labels[21] = {"S0", "S1", "S2",    "S2",    "S2",    "S3",    "S3",
                                           "S3", "S4", "S4",    "S5",    "S5",    "S6",    "S7",
                                           "S8", "S9", "S9+10", "S9+20", "S9+30", "S9+40", "S9+50"};
    // After clamping, the index is always within the 21 entries: level 13 gives "S7", and level 25
    // is taken as 20, giving "S9+50".
    return QString::fromLatin1(labels[ClampMeterLevel(level)]);
}

QString SignalCaption(int level) {
    const int l = ClampMeterLevel(level);
    //% " of 20 ("
    return QString::number(l) + qtTrId("skanti.of20") + SMeterLabel(l) + QLatin1Char(')');
}

QString PowerCaption(int level) {
    const int l = ClampMeterLevel(level);
    // Each level is 5 %, so level 20 shows "20 of 20 (100%)".
    return QString::number(l) + qtTrId("skanti.of20") + QString::number(l * 5) + QStringLiteral("%)");
}

QString ClockText(const QTime& time) {
    return time.toString(QStringLiteral("hh mm"));
}

}  // namespace display
