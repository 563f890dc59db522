#include "ScanTestSupport.h"

namespace {

// The number of the decimal digits from at up to a CR; at is moved past the CR. Empty
// when no digit comes or no CR ends them.
std::optional<int64_t> digitsToCR(const std::string& s, std::size_t& at) {
    std::size_t i = at;
    int64_t n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - at < 12) n = n * 10 + (s[i++] - '0');
    if (i == at || i >= s.size() || s[i] != '\r') return std::nullopt;
    at = i + 1;
    return n;
}

}  // namespace

int64_t TunedFrequency(const std::string& s) {
    int64_t rx = 0;
    int64_t step = 1000;
    int64_t progStep = 10000;
    bool prog = false;
    for (std::size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "w0") == 0 || s.compare(i, 2, "w1") == 0 || s.compare(i, 2, "w2") == 0 ||
            s.compare(i, 2, "w3") == 0) {
            const char which = s[i + 1];
            prog = which == '3';
            step = which == '0' ? 10 : which == '1' ? 100 : 1000;
            i += 2;
        } else if (s.compare(i, 4, "242\r") == 0) {
            i += 4;
            if (const auto n = digitsToCR(s, i)) progStep = *n * 100;
        } else if (s[i] == ':') {
            ++i;
            if (i < s.size() && s[i] == ';') ++i;
            if (const auto n = digitsToCR(s, i)) rx = *n * 100;
        } else if (s[i] == '>') {
            rx += prog ? progStep : step;
            ++i;
        } else {
            ++i;
        }
    }
    return rx;
}
