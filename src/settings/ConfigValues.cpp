/*
 * Turns the settings files' texts into values. Numbers fail outright on bad text, while the menu
 * choices map any unknown text to their default choice.
 */
#include "ConfigValues.h"

#include <limits>

std::optional<int32_t> ParseWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // At most one leading sign is accepted.
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    // Empty text, or a sign with nothing after it, gives nothing.
    if (i == t.size()) return std::nullopt;
    // Accumulate in 64 bits and stop as soon as the value leaves the 32-bit range.
    int64_t value = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        // Allowing max + 1 lets "-2147483648" through, while "2147483648" passes this loop but is
        // refused by the range check after the sign is applied.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<uint16_t> ParsePort(const QString& text) {
    const auto value = ParseWholeNumber(text);
    if (!value || *value < 0 || *value > 65535) return std::nullopt;
    return static_cast<uint16_t>(*value);
}

int TransceiverFromText(const QString& text) {
    // Comparisons are exact and untrimmed, so " 1" reads as 0.
    if (text == QLatin1String("1")) return 1;
    if (text == QLatin1String("2")) return 2;
    return 0;
}

int InterCharDelayFromText(const QString& text) {
    if (text == QLatin1String("2")) return 2;
    if (text == QLatin1String("5")) return 5;
    if (text == QLatin1String("10")) return 10;
    return 0;
}

bool IsLightColourName(const QString& text) {
    return text == QLatin1String("red") || text == QLatin1String("green") || text == QLatin1String("yellow");
}

QString LightColourFromText(const QString& text) {
    if (text == QLatin1String("red") || text == QLatin1String("green")) return text;
    return QStringLiteral("yellow");
}
