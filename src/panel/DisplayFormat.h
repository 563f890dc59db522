#pragma once
// The texts of the two digit displays and of the meters, as pure functions of the
// radio state. The RX display has eight places, the TX display seven; a text is
// right-justified over the places it is given.

#include <QString>
#include <QStringList>
#include <QTime>

#include "RadioState.h"

namespace display {

inline constexpr int RXPlaces = 8;
inline constexpr int TXPlaces = 7;

// The RX side of a state: "SCAN" while scanning, "CHN.n" for a channel, else the
// frequency in kHz: with two decimals in 8 characters when the step is 10 Hz or
// step10Display is set ("14200.00"), otherwise with one decimal in 7 characters and
// a blank 10 Hz place ("14200.0 ").
QString RXText(const TRadioState& state, bool step10Display);
// The TX side: as RX, but cut to whole 100 Hz and always one decimal in 7 characters.
QString TXText(const TRadioState& state);

// The characters of text for each of `labels` places: padded on the left with blanks
// to `width` characters; places beyond the text are empty; characters beyond the
// last place are not shown.
QStringList SplitIntoPlaces(const QString& text, int width, int labels);
// The places joined, without leading and trailing characters below code 33.
QString JoinPlaces(const QStringList& places);

// A three-character BFO reply (sign and two digits in 100 Hz) as shown: "+05" gives
// "+0.5 kHz". Missing characters of a short reply show as "?".
QString FormatBFOFreq(const QString& reply);

// The meter captions: "13 of 20 (S7)" and "3 of 20 (15%)". Levels outside 0..20 are
// taken as the nearest end of the range; level 0 shows "S0".
int ClampMeterLevel(int level);
QString SMeterLabel(int level);
QString SignalCaption(int level);
QString PowerCaption(int level);

// The clock in the TX display: "hh mm" (two-digit hours and minutes), placed in the
// last five of the seven places.
QString ClockText(const QTime& time);

}  // namespace display
