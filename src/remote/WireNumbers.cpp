// std::from_chars and std::to_chars never look at the C locale, which a Qt program has
// set from the environment (a German desktop would otherwise read and write ',').
#include "WireNumbers.h"

#include <charconv>
#include <cmath>

namespace wire {

namespace {

// The word without a leading '+'; false when what follows cannot start a number (a
// second sign, nothing).
bool dropPlus(std::string_view& word) {
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
        if (!word.empty() && (word.front() == '+' || word.front() == '-')) return false;
    }
    return !word.empty();
}

}  // namespace

std::optional<int64_t> DecimalInteger(std::string_view word) {
    if (!dropPlus(word)) return std::nullopt;
    if (word.front() == '-' && (word.size() == 1 || word[1] < '0' || word[1] > '9')) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 10);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<double> Real(std::string_view word) {
    if (!dropPlus(word)) return std::nullopt;
    // from_chars also reads "inf", "nan" and "infinity"; only digits and '.' may start
    // a number here (after the sign).
    const std::size_t first = word.front() == '-' ? 1 : 0;
    if (first >= word.size()) return std::nullopt;
    const char c = word[first];
    if (!(c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Hundredths(double value) {
    if (!std::isfinite(value)) return "0";
    const double scaled = std::round(value * 100.0);  // halves away from zero
    if (std::fabs(scaled) > 9e15) return General15(value);
    const auto hundredths = static_cast<int64_t>(scaled);
    const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    if (magnitude == 0) return "0";
    const int64_t whole = magnitude / 100;
    const int64_t fraction = magnitude % 100;
    // Sign, whole part, point and digits into one buffer, then one string from it.
    char buffer[32];
    char* end = buffer;
    if (hundredths < 0) *end++ = '-';
    if (whole != 0) end = std::to_chars(end, buffer + sizeof buffer, whole).ptr;
    if (fraction != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *end++ = static_cast<char>('0' + fraction % 10);
    }
    return std::string(buffer, end);
}

std::string General15(double value) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Fixed1(double value) {
    char buffer[400];  // DBL_MAX in fixed notation has 309 digits
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0.0");
}

}  // namespace wire
