#pragma once
// Texts with C-style markers, as the translatable texts of the band scan carry them.

#include <QString>
#include <initializer_list>

// Puts the values in place of the markers "%s" and "%d" of format, in order, as plain
// text (a value holding a marker is not filled again). Markers without a value stay.
QString FillMarkers(const QString& format, std::initializer_list<QString> values);
