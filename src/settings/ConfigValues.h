#pragma once
// How the settings files spell the values, shared by the two readers and the writer.

#include <QString>
#include <cstdint>
#include <optional>

// A whole decimal number that fits 32 bits: optional sign, digits, blanks around it
// allowed. Anything else (empty text, other characters, too large) gives nothing.
std::optional<int32_t> ParseWholeNumber(const QString& text);
// A whole number from 0 to 65535.
std::optional<uint16_t> ParsePort(const QString& text);

// "1" deferred (MDEFU), "2" immediate (MIMMU), anything else 0 disabled (MDISU).
int TransceiverFromText(const QString& text);
// "2", "5", "10" milliseconds; anything else 0 (MICDNONE).
int InterCharDelayFromText(const QString& text);
// "red", "green" or "yellow".
bool IsLightColourName(const QString& text);
// "red" and "green" as they are; anything else "yellow".
QString LightColourFromText(const QString& text);

inline QString BoolText(bool value) {
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
