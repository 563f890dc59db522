/*
 * Checks each keypad or PC-keyboard character against the entry that is open. KeyboardHandler
 * reads KeyState and tests the digit with that state's rule: frequency ceilings through Value, the
 * channel and time helpers, and the binary, test, scan and step limits. It then appends the digit
 * to the entry machine's RXEntry or TXEntry and redraws that side's display. BNUMClick feeds the
 * panel's digit keys into the same path, and the static Value and ChannelTextAllowed recheck a
 * finished entry at ENTER.
 */
#include "DigitRules.h"

#include "EntryMachine.h"
#include "FrontPanel.h"
#include "Transceiver.h"

namespace {

// Value clamps to this so that a long run of digits cannot overflow int64 in v * 10.
constexpr int64_t ValueCeiling = 1'000'000'000'000;  // far above any entry's limit

int digitOf(QChar c) {
    return c.unicode() - '0';
}

bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A digit may follow the channel text typed so far (channel rule; store: without the
// numbers from 80 up).
bool channelDigitAllowed(const QString& text, QChar key, bool store) {
    const int d = digitOf(key);
    // Decided by position: after '7' only 0..5 may follow (70..75), after '8' any digit unless
    // storing, and a third digit only after an 8 (800..899); a first '9' takes no second digit.
    switch (text.size()) {
        case 0:
            return true;
        case 1: {
            const int first = digitOf(text.at(0));
            if (first <= 6) return true;
            if (first == 7) return d <= 5;
            return first == 8 && !store;
        }
        case 2:
            return !store && text.at(0) == QLatin1Char('8');
        default:
            return false;
    }
}

// HHMM: hours 00..23, minutes 00..59.
bool timeDigitAllowed(const QString& text, QChar key) {
    const int d = digitOf(key);
    // Example: '2' then '4' is refused, while '2', '3', '5', '9' gives 2359.
    switch (text.size()) {
        case 0:
            return d <= 2;
        case 1:
            return text.at(0) != QLatin1Char('2') || d <= 3;
        case 2:
            return d <= 5;
        case 3:
            return true;
        default:
            return false;
    }
}

// A frequency entry in 100 Hz units as shown: value / 10 kHz with one decimal.
QString frequencyText(const QString& digits) {
    // Example: digits '12345' are 12345 hundreds of Hz, shown as '1234.5' kHz with the entry
    // machine's decimal separator.
    const int64_t v = DigitRules::Value(digits);
    return EntryMachine::AdjustDecimalSeparator(QStringLiteral("%1.%2").arg(v / 10).arg(v % 10));
}

// Tenths shown with a point (the dwell in seconds, the step in kHz).
QString tenthsText(int64_t v) {
    return QStringLiteral("%1.%2").arg(v / 10).arg(v % 10);
}

}  // namespace

DigitRules::DigitRules(FrontPanel& panel) : panel_(panel) {}

int64_t DigitRules::Value(const QString& digits) {
    int64_t v = 0;
    for (const QChar c : digits) {
        // Non-digits such as the BFO sign and point are skipped, so '+2.7' counts as 27.
        if (!isDigit(c)) continue;
        v = v * 10 + digitOf(c);
        if (v > ValueCeiling) v = ValueCeiling;
    }
    return v;
}

bool DigitRules::ChannelTextAllowed(const QString& text, bool store) {
    // An empty text is no channel, although the empty entry passes every digit rule.
    if (text.isEmpty()) return false;
    QString typed;
    for (const QChar c : text) {
        if (!isDigit(c) || !channelDigitAllowed(typed, c, store)) return false;
        typed += c;
    }
    return true;
}

void DigitRules::BNUMClick(int digit) {
    if (digit < 0 || digit > 9) return;
    KeyboardHandler(QChar(u'0' + digit));
}

void DigitRules::KeyboardHandler(QChar key) {
    Transceiver& trx = panel_.trx();
    EntryMachine& entry = panel_.Entry();
    PanelDisplay& display = panel_.Display();
    QString& rx = entry.RXEntry;
    QString& tx = entry.TXEntry;
    const int state = trx.KeyState;
    const bool digit = isDigit(key);

    // The BFO entry also takes a sign (from the PC keyboard).
    if (state == ksBFO) {
        const bool sign = key == QLatin1Char('+') || key == QLatin1Char('-');
        if (!digit && !sign) return;
        // A sign may only open the entry. A first whole-kHz digit 0..3 without one becomes '+d.',
        // so the text is always sign, digit, point. A tenths digit follows only when the whole
        // digit is at most 2, or is '0' after a 3, so '-', '2', '7' gives '-2.7'.
        if (rx.isEmpty() && sign) {
            rx = key;
        } else if ((rx.isEmpty() || rx.size() == 1) && digit && digitOf(key) <= 3) {
            // The whole kHz digit; positive unless a sign was given. The +/- key goes.
            rx = (rx.isEmpty() ? QStringLiteral("+") : rx) + key + QLatin1Char('.');
            display.ShowMinusKey(false);
        } else if (rx.size() == 3 && digit && (digitOf(rx.at(1)) <= 2 || key == QLatin1Char('0'))) {
            rx += key;
        }
        display.PutRXString(rx);
        return;
    }
    if (!digit) return;

    const auto appendedValue = [key](const QString& text) { return Value(text + key); };
    switch (state) {
        case ksRXFreq:
        case ksRXTXFreq:
            // The ceiling is in Hz and the entry in 100 Hz: typing 4 after '123' checks 1234 * 100
            // = 123400 against RXFreqMax.
            if (appendedValue(rx) * 100 <= RXFreqMax) rx += key;
            display.PutRXString(frequencyText(rx));
            if (state == ksRXTXFreq) display.PutTXString(frequencyText(rx));
            break;
        case ksTXFreq:
            if (appendedValue(tx) * 100 <= TXFreqMax) tx += key;
            display.PutTXString(frequencyText(tx));
            // Called after every digit, whether or not it was taken.
            if (TXDigitTyped) TXDigitTyped();
            break;
        case ksChan:
        case ksChanRX:
            if (channelDigitAllowed(rx, key, false)) rx += key;
            display.PutRXString(rx);
            break;
        case ksChanTX:
            if (channelDigitAllowed(tx, key, false)) tx += key;
            display.PutTXString(tx);
            break;
        case ksStoreChan:
            if (channelDigitAllowed(rx, key, true)) rx += key;
            display.PutRXString(rx);
            break;
        case ksSetTime:
        case ksWakeup:
            if (timeDigitAllowed(tx, key)) tx += key;
            display.PutTXString(tx);
            break;
        case ksOptionReg:
        case ksPresetReg:
        case ksGuardReg:
            // Up to eight binary digits; the display is redrawn only when one is taken.
            if (rx.size() < 8 && (key == QLatin1Char('0') || key == QLatin1Char('1'))) {
                rx += key;
                display.PutRXString(rx);
            }
            break;
        case ksAutoTestFromNum:
        case ksManTestFromNum: {
            // Automatic: tests 0..31; manual: 0..39.
            bool taken = false;
            // The first digit is 0..3. After a 3 the automatic test takes only 0 or 1 (up to 31),
            // while the manual test takes any digit (up to 39).
            if (rx.isEmpty())
                taken = digitOf(key) <= 3;
            else if (rx.size() == 1)
                taken = state == ksManTestFromNum || digitOf(rx.at(0)) <= 2 || digitOf(key) <= 1;
            if (taken) rx += key;
            display.PutRXString(rx);
            break;
        }
        case ksFillScanBuf:
            // ScanPairSide 1 types the RX frequency; any other value types the TX one.
            if (entry.ScanPairSide == 1) {
                if (appendedValue(rx) * 100 <= RXFreqMax) rx += key;
                display.PutRXString(frequencyText(rx));
            } else {
                if (appendedValue(tx) * 100 <= TXFreqMax) tx += key;
                display.PutTXString(frequencyText(tx));
            }
            break;
        case ksScanStart:
            if (appendedValue(rx) <= 74) rx += key;
            display.PutRXString(QString::number(Value(rx)));
            break;
        case ksScanStop:
            if (appendedValue(rx) <= 75) {
                rx += key;
                display.PutRXString(QString::number(Value(rx)));
            }
            break;
        case ksScanDwell: {
            const int64_t v = appendedValue(rx);
            // v must be at least 1, so a leading '0' is refused; '1', '5' shows 1.5.
            if (v >= 1 && v <= 99) {
                rx += key;
                display.PutRXString(tenthsText(v));
            }
            break;
        }
        case ksProgStep:
            // Up to 999 tenths of a kHz, shown as at most 99.9.
            if (appendedValue(rx) <= 999) rx += key;
            display.PutRXString(tenthsText(Value(rx)));
            break;
        default:
            break;
    }
}
