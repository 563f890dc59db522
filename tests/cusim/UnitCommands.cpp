// The command interpreter of the simulated CU 8000: how the characters the unit takes
// form commands, and what each command does to its settings (the table is in
// UnitModel.h).

#include <algorithm>
#include <optional>
#include <string>

#include "UnitModel.h"

namespace cusim {

namespace {

constexpr char Enter = '\r';
constexpr char Eot = 0x04;
constexpr char Cancel = 0x18;

// The unit's tuning ranges.
constexpr int RxMinHz = 10000;
constexpr int RxMaxHz = 29999990;
// The TX range starts above the RX range, so a frequency can be tunable for RX and still be
// refused for TX.
constexpr int TxMinHz = 1605000;
constexpr int TxMaxHz = 29999900;

bool inRx(int hz) {
    return hz >= RxMinHz && hz <= RxMaxHz;
}
bool inTx(int hz) {
    return hz >= TxMinHz && hz <= TxMaxHz;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Any character that is not a mode key gives nullopt, which lets sideKey and single go on to the
// key's other meanings.
std::optional<UnitMode> modeOfLetter(char c) {
    switch (c) {
        case 'X':
            return UnitMode::USB;
        case 'Y':
            return UnitMode::LSB;
        case 'Z':
            return UnitMode::AM;
        case '\\':
            return UnitMode::R3E;
        case ']':
            return UnitMode::CW;
        case '^':
            return UnitMode::MCW;
        case '[':
            return UnitMode::TELEX;
        default:
            return std::nullopt;
    }
}

// How much of a command a text is.
enum class Form {
    Incomplete,  // a command may still come of it
    Complete,    // a whole command
    Invalid,     // no command begins like this
};

// `text` as minDigits..maxDigits decimal digits closed by CR (maxDigits at most 8).
struct Number {
    Form form;
    int value = -1;  // -1: no digits
};
Number number(std::string_view text, int minDigits, int maxDigits) {
    int value = 0;
    int digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            // Counting before adding keeps value within int, since eight digits are at most
            // 99999999.
            if (++digits > maxDigits) return {Form::Invalid};
            value = value * 10 + (c - '0');
        } else if (c == Enter && i + 1 == text.size()) {
            if (digits < minDigits) return {Form::Invalid};
            // The value -1 marks a bare CR, which store treats as STO ENTER without a number.
            return {Form::Complete, digits > 0 ? value : -1};
        } else {
            return {Form::Invalid};
        }
    }
    return {Form::Incomplete};
}

// Looks at the command being keyed in. With `act`, a complete command is carried out
// and `refused` tells whether the unit turned its argument down.
class Interpreter {
  public:
    // With act false the same parse runs without touching the model; startsCommand uses this to
    // probe a single key.
    Interpreter(UnitModel& m, bool act) : m_(m), act_(act) {}

    // Meaningful only after a form call with act true that returned Complete; in every other case
    // it stays false.
    bool refused = false;

    // `ended`: nothing more belongs to the text (the next character started something
    // else), so a command that could go on is complete as it stands.
    Form form(std::string_view t, bool ended) {
        // t is never empty here: callers pass pendingCommand right after a push, a text checked
        // non-empty after pop_back, or a one-character view.
        const char c = t[0];
        const std::string_view rest = t.substr(1);
        if (isDigit(c)) return serviceCode(t, ended);
        switch (c) {
            case Enter:
                return carry([this] { return enter(); });
            case ':':
                return sideKey(rest, ended, true);
            case ';':
                return sideKey(rest, ended, false);
            case '<':
                return recall(rest);
            case 'd':
                return value(rest, 0, 3, [this](int n) { return store(n); });
            case 'w':
                return value(rest, 1, 1, [this](int n) { return setRate(n); });
            case 'x':
                return setBfo(rest);
            case 'y':
                // Volume takes one or two digits, so a third digit before the CR makes the text
                // Invalid.
                return value(rest, 1, 2, [this](int n) { return (m_.volumeAtt = n, true); });
            case 'z':
                // The && short-circuits: the dimmer is assigned only when n is at most 5, and a
                // higher n is refused.
                return value(rest, 1, 1, [this](int n) { return n <= 5 && (m_.dimmer = n, true); });
            case '{':
                return value(rest, 1, 8, [this](int n) { return setOptionRegister(n); });
            case '|':
                return value(rest, 1, 8, [this](int n) { return (m_.presetRegister = n, true); });
            case '}':
                return value(rest, 1, 8, [this](int n) { return (m_.guardRegister = n, true); });
            case 'e':
                return scan(rest, ended);
            case 'f':
                return clock(rest);
            case '%':
                // A lone "%" is complete only once another key follows it, because "%" then CR is
                // a different command that resets the pointer.
                if (rest.empty())
                    return ended ? carry([this] { return advanceScanPointer(); }) : Form::Incomplete;
                if (rest.size() == 1 && rest[0] == Enter)
                    return carry([this] { return (m_.scanBufferPointer = 0, true); });
                return Form::Invalid;
            default:
                break;
        }
        // A longer text that reaches here has no multi-character form, so it is Invalid; a single
        // character goes to the one-key table.
        return t.size() == 1 ? single(c) : Form::Invalid;
    }

  private:
    template <class Effect>
    Form carry(Effect&& effect) {
        // refused is the inverse of the effect's result. With act false no effect runs, yet the
        // text still counts as Complete, so a probe sees only the form.
        if (act_) refused = !effect();
        return Form::Complete;
    }
    static bool nothing() { return true; }

    // `text` is a number closed by CR, given to `set` once complete.
    template <class Set>
    Form value(std::string_view text, int minDigits, int maxDigits, Set&& set) {
        // Incomplete or Invalid passes straight through, so set runs only on a finished number.
        const Number n = number(text, minDigits, maxDigits);
        if (n.form != Form::Complete) return n.form;
        return carry([&] { return set(n.value); });
    }

    // ":" (RX) or ";" (TX) and what follows it.
    Form sideKey(std::string_view rest, bool ended, bool rx) {
        // ":" or ";" alone waits for more; once another key follows, it stands as a complete key
        // with no effect.
        if (rest.empty()) return ended ? carry(nothing) : Form::Incomplete;
        const char k = rest[0];
        // ":;" then CR makes TX follow RX, while ":;" with digits and CR sets both sides to one
        // frequency.
        if (rx && k == ';') {
            const std::string_view both = rest.substr(1);
            if (both.size() == 1 && both[0] == Enter) return carry([this] { return txFollowsRx(); });
            // The digits count hundreds of hertz, so ":;070500\r" gives 7050000 Hz on both sides.
            return value(both, 1, 6, [this](int v) { return setBoth(v * 100); });
        }
        if (const auto mode = modeOfLetter(k)) {
            // A mode letter needs its CR: ":X" waits, and ":X" followed by anything but CR is
            // Invalid.
            if (rest.size() == 1) return Form::Incomplete;
            if (rest.size() != 2 || rest[1] != Enter) return Form::Invalid;
            return carry([this, rx, mode] { return ((rx ? m_.rxMode : m_.txMode) = *mode, true); });
        }
        if (!isDigit(k)) return Form::Invalid;
        // Digits and CR, or on the RX side digits, ";", digits and CR (a frequency pair).
        std::size_t i = 0;
        while (i < rest.size() && isDigit(rest[i])) ++i;
        // More than six digits cannot be a frequency in 100 Hz steps.
        if (i > 6) return Form::Invalid;
        // Only digits so far, so either a CR or, on the RX side, a ";" and a TX frequency may
        // still follow.
        if (i == rest.size()) return Form::Incomplete;
        // The substring is the digits plus the one character after them, and it is Complete only
        // when that character is CR.
        const Number first = number(rest.substr(0, i + 1), 1, 6);
        if (first.form == Form::Complete)
            return carry(
                [this, rx, &first] { return rx ? setRx(first.value * 100) : setTx(first.value * 100); });
        if (!rx || rest[i] != ';') return Form::Invalid;
        // The RX digits are parsed again with a CR appended so that number can be reused. i is at
        // least 1 because k is a digit, so the value is never -1.
        const int rxHz = number(std::string(rest.substr(0, i)) + Enter, 1, 6).value * 100;
        // Example: ":070500;071000\r" sets RX to 7050000 Hz and TX to 7100000 Hz, or adds that
        // pair to the scan buffer while it is being filled.
        return value(rest.substr(i + 1), 1, 6, [this, rxHz](int tx) { return setPair(rxHz, tx * 100); });
    }

    // Recalls both sides by default: "<:" recalls RX only and "<;" TX only, followed by one to
    // three digits and CR.
    Form recall(std::string_view rest) {
        bool rx = true;
        bool tx = true;
        if (!rest.empty() && (rest[0] == ':' || rest[0] == ';')) {
            (rest[0] == ':' ? tx : rx) = false;
            rest.remove_prefix(1);
        }
        return value(rest, 1, 3, [this, rx, tx](int n) { return recallChannel(n, rx, tx); });
    }

    Form setBfo(std::string_view rest) {
        int sign = 1;
        // An optional sign, then one or two digits: "x-12\r" sets bfo to -12, and "x5\r" sets it
        // to 5.
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
            sign = rest[0] == '-' ? -1 : 1;
            rest.remove_prefix(1);
        }
        return value(rest, 1, 2, [this, sign](int n) { return (m_.bfo = sign * n, true); });
    }

    Form scan(std::string_view rest, bool ended) {
        if (rest.empty()) return ended ? carry(nothing) : Form::Incomplete;  // the scan's 3 s repeat
        const char k = rest[0];
        // "ee" starts scanning at once; anything after the second e is Invalid.
        if (k == 'e')
            return rest.size() == 1 ? carry([this] { return (m_.scanning = true, true); }) : Form::Invalid;
        if (k == 'f') return value(rest.substr(1), 1, 4, [this](int n) { return (m_.scanDwell = n, true); });
        // "e\"" or "e#" must be followed by e to start a scan, and "#" also sets scanOpenPort.
        if (k == '"' || k == '#') {
            if (rest.size() == 1) return Form::Incomplete;
            if (rest.size() != 2 || rest[1] != 'e') return Form::Invalid;
            return carry([this, k] {
                m_.scanning = true;
                m_.scanOpenPort = k == '#';
                return true;
            });
        }
        if (!isDigit(k)) return Form::Invalid;
        const std::size_t cr = rest.find(Enter);
        // Before the first CR only the start number's form matters: digits give Incomplete, and a
        // fourth digit or a non-digit gives Invalid.
        if (cr == std::string_view::npos) return number(rest, 1, 3).form;
        // Example: "e12\r34\r" sets scanStart to 12 and scanStop to 34.
        const Number start = number(rest.substr(0, cr + 1), 1, 3);
        if (start.form != Form::Complete) return Form::Invalid;
        return value(rest.substr(cr + 1), 1, 3, [this, &start](int stop) {
            m_.scanStart = start.value;
            m_.scanStop = stop;
            return true;
        });
    }

    // "f" then CR makes the unit dormant and "f<" is taken with no effect. "f:" with four digits
    // and CR sets the wake-up time; four digits and CR alone set the clock.
    Form clock(std::string_view rest) {
        if (rest.empty()) return Form::Incomplete;
        if (rest.size() == 1 && rest[0] == Enter) return carry([this] { return dormant(); });
        if (rest[0] == '<') return rest.size() == 1 ? carry(nothing) : Form::Invalid;
        const bool wakeup = rest[0] == ':';
        if (wakeup) rest.remove_prefix(1);
        return value(rest, 4, 4, [this, wakeup](int hhmm) {
            // Example: 2359 gives 23 * 60 + 59 = 1439 minutes, while 2400 or 1260 is refused.
            if (hhmm / 100 >= 24 || hhmm % 100 >= 60) return false;
            (wakeup ? m_.wakeupMinutes : m_.clockMinutes) = hhmm / 100 * 60 + hhmm % 100;
            return true;
        });
    }

    // Three digits and CR; some codes take more.
    Form serviceCode(std::string_view t, bool ended) {
        std::size_t i = 0;
        while (i < t.size() && i < 3 && isDigit(t[i])) ++i;
        if (i < 3) return i == t.size() ? Form::Incomplete : Form::Invalid;
        if (t.size() == 3) return Form::Incomplete;
        if (t[3] != Enter) return Form::Invalid;
        const std::string_view code = t.substr(0, 3);
        const std::string_view rest = t.substr(4);
        // These codes take an optional number after their CR; without one, they are complete only
        // once the next key arrives.
        if (code == "242" || code == "202" || code == "203") {
            // The programmable step, or a self test from a given test.
            if (rest.empty()) return ended ? carry(nothing) : Form::Incomplete;
            // 202 and 203 accept any one- to three-digit test number without storing it.
            if (code != "242") return value(rest, 1, 3, [](int) { return true; });
            // A programmable step of 0 is refused; any other value is stored in hundreds of hertz.
            return value(rest, 1, 3, [this](int n) { return n >= 1 && (m_.progStep100Hz = n, true); });
        }
        if (code == "244") {
            if (rest.empty()) return ended ? carry(nothing) : Form::Incomplete;
            // "244" CR "d" CR stores the present BFO; "244" CR "d" alone still waits for its CR.
            if (rest == "d") return Form::Incomplete;
            if (rest != "d\r") return Form::Invalid;
            return carry([this] { return (m_.storedBfo = m_.bfo, true); });
        }
        // Every other code ends at its CR, so any character after it is Invalid.
        if (!rest.empty()) return Form::Invalid;
        if (code == "249") return carry([this] { return antennaOff(); });
        for (const char* known : {"200", "201", "241", "246", "247", "279"})
            if (code == known) return carry(nothing);
        return carry([] { return false; });  // a code the unit does not have
    }

    Form single(char c) {
        using M = UnitMode;
        using F = UnitFilter;
        using A = UnitAGC;
        using P = UnitPower;
        // Mode letters are handled before the switch, so those seven characters never reach it.
        if (const auto mode = modeOfLetter(c)) return carry([this, mode] { return modeKey(*mode); });
        switch (c) {
            case Eot:     // releases the remote priority
            case Cancel:  // outside the link opening: ends an entry
            case 'R':     // TX TUNE: answered by its reply
            case '(':
            case ')':
                return carry(nothing);
            case '!':
                return carry([this] {
                    m_.transmitting = false;
                    m_.scanning = false;
                    ++m_.resets;
                    return true;
                });
            case '=':
                return carry([this] { return tune(-1); });
            case '>':
                return carry([this] { return tune(+1); });
            case '@':
                return carry([this] { return (m_.bfo = std::max(m_.bfo - 1, -99), true); });
            case 'A':
                return carry([this] { return (m_.bfo = std::min(m_.bfo + 1, 99), true); });
            case 'B':
                return set(m_.filter, F::Wide);
            case 'C':
                return set(m_.filter, F::Intermediate);
            case 'D':
                return set(m_.filter, F::Narrow);
            case 'E':
                return set(m_.filter, F::VeryNarrow);
            case 'J':
                return carry([this] {
                    // J restores the last chosen AGC speed only when AGC is off; otherwise it
                    // changes nothing.
                    if (m_.agc == A::Off) m_.agc = m_.agcSpeed;
                    return true;
                });
            case 'K':
            case 'L':
                return carry([this, c] {
                    // agcSpeed remembers the choice, so a J after M can bring it back.
                    m_.agcSpeed = c == 'K' ? A::Fast : A::Slow;
                    m_.agc = m_.agcSpeed;
                    return true;
                });
            case 'M':
                return set(m_.agc, A::Off);
            case 'N':
                // The sensitivity keys clamp to 0..99 instead of refusing a step past the end.
                return carry([this] { return (m_.sensitivity = std::max(m_.sensitivity - 1, 0), true); });
            case 'O':
                return carry([this] { return (m_.sensitivity = std::min(m_.sensitivity + 1, 99), true); });
            case 'S':
                return set(m_.power, P::Low);
            case 'U':
                return set(m_.power, P::Medium);
            case 'W':
                return set(m_.power, P::Full);
            case '`':
                // Sets MCW on both sides, then sets the filter and AGC again explicitly, and puts
                // RX on 500000 Hz off any channel while TX is left untouched.
                return carry([this] {
                    modeKey(M::MCW);
                    m_.filter = F::Intermediate;
                    m_.agc = A::Slow;
                    m_.rxFreqHz = 500000;
                    m_.rxChannel = -1;
                    speakerOnSwitchesOff();
                    return true;
                });
            case '_':
                // Sets AM on both sides, puts both frequencies on 2182000 Hz off any channel, and
                // switches TX on at full power.
                return carry([this] {
                    modeKey(M::AM);
                    m_.rxFreqHz = m_.txFreqHz = 2182000;
                    m_.rxChannel = m_.txChannel = -1;
                    m_.txOn = true;
                    m_.power = P::Full;
                    speakerOnSwitchesOff();
                    return true;
                });
            case 'a':
                return set(m_.alarm, UnitAlarm::Test);
            case 'b':
                return set(m_.alarm, UnitAlarm::Off);
            case 'c':
                return set(m_.alarm, UnitAlarm::Sending);
            case 'g':
                return carry([this] { return (m_.duplex = !m_.duplex, true); });
            case 'h':
                // The dimmer keys clamp to 0..5, the same range the z command enforces by refusing
                // anything above 5.
                return carry([this] { return (m_.dimmer = std::max(m_.dimmer - 1, 0), true); });
            case 'i':
                return carry([this] { return (m_.dimmer = std::min(m_.dimmer + 1, 5), true); });
            case 'k':
            case 'l':
                return set(m_.speaker, c == 'k');
            case 'm':
            case 'n':
                return set(m_.rfAmp, c == 'm');
            case 'o':
            case 'p':
                return set(m_.antAtt, c == 'o');
            case 'q':
            case 'r':
                return set(m_.squelch, c == 'q');
            case 'u':
                return carry([this] {
                    m_.txOn = true;
                    m_.antTXOff = false;
                    return true;
                });
            case 'v':
                return carry([this] {
                    m_.txOn = false;
                    m_.transmitting = false;
                    return true;
                });
            case '"':
                return carry([this] {
                    // Transmitting starts only when TX is on and the antenna is not switched off;
                    // otherwise the key is taken without effect rather than refused.
                    if (m_.txOn && !m_.antTXOff) m_.transmitting = true;
                    return true;
                });
            case '#':
                return set(m_.transmitting, false);
            case '$':
                return carry([this] {
                    // Starts filling the scan buffer afresh: later RX/TX pairs are collected
                    // instead of tuned until a CR ends the filling.
                    m_.fillingScanBuffer = true;
                    m_.scanBuffer.clear();
                    m_.scanBufferPointer = 0;
                    return true;
                });
            default:
                return Form::Invalid;
        }
    }

    template <class T>
    Form set(T& field, T to) {
        // The effect captures field by reference; carry runs it before returning, so the reference
        // is never used after this call.
        return carry([&field, to] { return (field = to, true); });
    }

    // --- effects: each returns false when the unit refuses the value ---

    bool enter() {
        // A CR alone closes a scan-buffer fill if one is under way; otherwise it stops a scan.
        if (m_.fillingScanBuffer) {
            m_.fillingScanBuffer = false;
        } else {
            m_.scanning = false;  // stops a scan on the present channel
        }
        return true;
    }

    bool setRx(int hz) {
        if (!inRx(hz)) return false;
        m_.rxFreqHz = hz;
        m_.rxChannel = -1;
        return true;
    }
    bool setTx(int hz) {
        if (!inTx(hz)) return false;
        m_.txFreqHz = hz;
        m_.txChannel = -1;
        return true;
    }
    bool setBoth(int hz) {
        // Both ranges are checked before either side changes, so 1000000 Hz, valid for RX but
        // below TxMinHz, changes neither side.
        if (!inRx(hz) || !inTx(hz)) return false;
        return setRx(hz) && setTx(hz);
    }
    bool setPair(int rxHz, int txHz) {
        if (!inRx(rxHz) || !inTx(txHz)) return false;
        // While the buffer is being filled, the pair is only collected and the present tuning
        // stays as it is.
        if (m_.fillingScanBuffer) {
            m_.scanBuffer.emplace_back(rxHz, txHz);
            return true;
        }
        return setRx(rxHz) && setTx(txHz);
    }
    bool txFollowsRx() {
        // Refused only when RX is off any channel and its frequency lies outside the TX range; on
        // a channel, TX follows without a range check.
        if (m_.rxChannel < 0 && !inTx(m_.rxFreqHz)) return false;
        m_.txFreqHz = m_.rxFreqHz;
        m_.txChannel = m_.rxChannel;
        return true;
    }

    bool tune(int direction) {
        // Example: at 7050000 Hz with a tuneStepHz of 1000, ">" gives 7051000 Hz; a step past
        // either range end is refused and the frequency stays.
        const int hz = m_.rxFreqHz + direction * m_.tuneStepHz();
        if (!inRx(hz)) return false;
        m_.rxFreqHz = hz;
        m_.rxChannel = -1;
        return true;
    }

    bool setRate(int n) {
        // Codes 0..3 map to UnitRate in declaration order, and 4..9 are refused.
        if (n > 3) return false;
        m_.rate = static_cast<UnitRate>(n);
        return true;
    }

    bool setOptionRegister(int n) {
        // Pads with leading zeros to eight characters, so 42 gives "00000042". The number has at
        // most eight digits, so the pad count is never negative.
        std::string digits = std::to_string(n);
        m_.optionRegister = std::string(8 - digits.size(), '0') + digits;
        return true;
    }

    bool store(int n) {
        if (n < 0) return true;  // STO and ENTER without a number
        // Creates or overwrites the channel with both present frequencies and modes.
        m_.channels[n] = {m_.rxFreqHz, m_.txFreqHz, m_.rxMode, m_.txMode};
        return true;
    }

    bool recallChannel(int n, bool rx, bool tx) {
        const auto it = m_.channels.find(n);
        // A channel never stored gives 0 Hz on the recalled sides and keeps the present modes.
        const UnitChannel stored =
            it != m_.channels.end() ? it->second : UnitChannel{0, 0, m_.rxMode, m_.txMode};
        if (rx) {
            m_.rxChannel = n;
            m_.rxFreqHz = stored.rxFreqHz;
            m_.rxMode = stored.rxMode;
        }
        if (tx) {
            m_.txChannel = n;
            m_.txFreqHz = stored.txFreqHz;
            m_.txMode = stored.txMode;
        }
        return true;
    }

    bool advanceScanPointer() {
        // Loads the pair at the pointer and then advances it cyclically; a pointer left past the
        // end is wrapped to 0 first. Example: with three pairs and the pointer at 2, pair 2 is
        // loaded and the pointer becomes 0.
        if (m_.scanBuffer.empty()) return true;
        if (m_.scanBufferPointer >= m_.scanBuffer.size()) m_.scanBufferPointer = 0;
        const auto [rxHz, txHz] = m_.scanBuffer[m_.scanBufferPointer];
        m_.scanBufferPointer = (m_.scanBufferPointer + 1) % m_.scanBuffer.size();
        m_.rxFreqHz = rxHz;
        m_.txFreqHz = txHz;
        m_.rxChannel = m_.txChannel = -1;
        return true;
    }

    bool antennaOff() {
        m_.antTXOff = true;
        m_.txOn = false;
        m_.transmitting = false;
        return true;
    }

    bool dormant() {
        m_.dormant = true;
        m_.transmitting = false;
        return true;
    }

    // A mode key alone: the mode on both sides, with the filter and AGC of the mode.
    bool modeKey(UnitMode mode) {
        using M = UnitMode;
        m_.rxMode = m_.txMode = mode;
        // CW and MCW get the intermediate filter and every other mode gets none; AM, CW and TELEX
        // get fast AGC, and the rest get slow.
        const bool keyed = mode == M::CW || mode == M::MCW;
        m_.filter = keyed ? UnitFilter::Intermediate : UnitFilter::None;
        const bool fast = mode == M::AM || mode == M::CW || mode == M::TELEX;
        m_.agc = fast ? UnitAGC::Fast : UnitAGC::Slow;
        return true;
    }

    void speakerOnSwitchesOff() {
        m_.speaker = true;
        m_.rfAmp = m_.antAtt = m_.squelch = false;
    }

    UnitModel& m_;
    bool act_;
};

// Decides whether a character may begin a new command while a refused entry is being discarded.
// Digits, signs and CR are excluded because they continue an entry. Any other key is probed with
// act false, so the model does not change.
bool startsCommand(UnitModel& m, char c) {
    if (isDigit(c) || c == '+' || c == '-' || c == Enter) return false;
    return Interpreter(m, false).form(std::string_view(&c, 1), false) != Form::Invalid;
}

// Lets a log grow to twice MaxLogLength, then drops the oldest MaxLogLength entries in one erase,
// so trimming happens once every MaxLogLength pushes.
void keepNewest(std::vector<std::string>& log) {
    if (log.size() >= 2 * UnitModel::MaxLogLength)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(UnitModel::MaxLogLength));
}

}  // namespace

void UnitModel::takeCommandCharacter(char c) {
    // While discarding, CR and keys that cannot start a command are added to the last refused
    // entry instead of being parsed.
    if (discardingCommand) {
        // The rest of a refused entry: up to its CR, or a key that starts a new command.
        if (c == Enter || !startsCommand(*this, c)) {
            if (refusedCommands.empty()) refusedCommands.emplace_back();  // a test emptied the log
            refusedCommands.back().push_back(c);
            // A CR ends the discarding; any other character keeps it going.
            discardingCommand = c != Enter;
            return;
        }
        // A key that starts a command ends the discard and is then parsed as a new text.
        discardingCommand = false;
    }

    pendingCommand.push_back(c);
    Interpreter whole(*this, true);
    // The whole text is parsed again on every character with act true. An Incomplete form runs no
    // effect, so only the character that completes a command changes the model.
    const Form form = whole.form(pendingCommand, false);
    if (form == Form::Incomplete) return;

    std::string text = std::move(pendingCommand);
    pendingCommand.clear();
    // A complete text goes to commandLog, or to refusedCommands when its effect returned false.
    if (form == Form::Complete) {
        (whole.refused ? refusedCommands : commandLog).push_back(std::move(text));
        keepNewest(whole.refused ? refusedCommands : commandLog);
        return;
    }

    // `c` does not continue the text: what came before it is a command as it stands, or
    // it is refused; then `c` is taken on its own.
    text.pop_back();
    // The character alone could not start a command, so it is logged as refused and discarding
    // begins; digits and signs that follow it are swallowed up to a CR.
    if (text.empty()) {
        refusedCommands.push_back(std::string(1, c));
        keepNewest(refusedCommands);
        discardingCommand = true;
        return;
    }
    // With ended true, forms that wait for a following key, such as ":" or "%" alone, become
    // complete. For example, "y4" followed by "X" is still not complete, so it is refused and "X"
    // then starts a new command.
    Interpreter head(*this, true);
    if (head.form(text, true) == Form::Complete) {
        (head.refused ? refusedCommands : commandLog).push_back(std::move(text));
        keepNewest(head.refused ? refusedCommands : commandLog);
    } else {
        refusedCommands.push_back(std::move(text));
        keepNewest(refusedCommands);
        discardingCommand = true;
    }
    // c is taken again with the pending text now empty, so the recursion goes at most one level
    // deeper.
    takeCommandCharacter(c);
}

void UnitModel::takeCommands(std::string_view text) {
    // Gives each character in turn to takeCommandCharacter, exactly as if it arrived alone.
    for (const char c : text) takeCommandCharacter(c);
}

// Forgets the half-keyed text and ends any discard, so the next character starts a fresh command.
void UnitModel::cancelCommand() {
    pendingCommand.clear();
    discardingCommand = false;
}

}  // namespace cusim
