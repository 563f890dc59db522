#pragma once
// The argument texts the unit takes for frequencies and the BFO. The setters
// themselves are methods of Transceiver (RadioSetters.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A frequency: hz div 100 in decimal, padded on the left with "0" to at least six
// digits, then CR. 7050000 gives "070500" CR, 14200050 gives "142000" CR. Empty for a
// channel value (0 or less): a channel is never sent as a frequency; empty too for a
// value of more than six digits (1 000 000 000 Hz and up), which the unit cannot read.
std::string FrequencyArgument(int32_t hz);

// The BFO: v = hz div 100 (towards zero); "+" when v >= 0, else "-"; the magnitude of v
// with at least two digits; CR. 800 gives "+08" CR, -1500 "-15" CR, -50 "+00" CR.
std::string BFOArgument(int32_t hz);

// The unit's BFO reply (to BFO down / up and the BFO read): exactly a sign and two
// digits in 100 Hz. The BFO in Hz ("+05" gives 500, "-12" gives -1200); nothing for
// any other text (short, unsigned, a blank or a letter in place of a digit).
std::optional<int32_t> BFOReplyHz(std::string_view reply);
