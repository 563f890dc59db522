#pragma once
// Numbers as the rigctld text protocol writes them: decimal integers and reals with '.'
// as the decimal separator, read and written the same way whatever the program's
// locale. Every reader takes the whole word or nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wire {

// An optional '+' or '-' and one or more decimal digits, nothing else, within int64.
// Empty for anything else (blanks, a fraction, an exponent, hexadecimal, overflow).
std::optional<int64_t> DecimalInteger(std::string_view word);

// A finite real: an optional sign, digits with at most one '.', an optional exponent
// ("0.5", ".5", "5.", "-1e-3"). Empty for anything else, ',' and non-finite values
// ("inf", "nan", 1e999) included.
std::optional<double> Real(std::string_view word);

// value rounded to hundredths (halves away from zero) in the form of the pattern
// "#.##": no zero before the point, at most two decimals, no trailing zeros, and "0"
// when nothing remains. 1 gives "1", 0.909 ".91", 0.1 ".1", 1.5 "1.5", -0.25 "-.25".
std::string Hundredths(double value);

// value in general format with up to 15 significant digits ("%.15g"): 0.5, 1, 0,
// 0.0166666666666667.
std::string General15(double value);

// value with one decimal, rounded ("%1.1f"): 0.04 gives "0.0", 0.24 "0.2", 1 "1.0".
std::string Fixed1(double value);

}  // namespace wire
