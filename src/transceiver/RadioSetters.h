#pragma once
// The argument texts the unit takes for frequencies and the BFO. The setters
// themselves are methods of Transceiver (RadioSetters.cpp).

#include <cstdint>
#include <string>

// A frequency: hz div 100 in decimal, padded on the left with "0" to at least six
// digits, then CR. 7050000 gives "070500" CR, 14200050 gives "142000" CR. Empty for a
// channel value (0 or less): a channel is never sent as a frequency; empty too for a
// value of more than six digits (1 000 000 000 Hz and up), which the unit cannot read.
std::string FrequencyArgument(int32_t hz);

// The BFO: v = hz div 100 (towards zero); "+" when v >= 0, else "-"; the magnitude of v
// with at least two digits; CR. 800 gives "+08" CR, -1500 "-15" CR, -50 "+00" CR.
std::string BFOArgument(int32_t hz);
