#pragma once
// The keypad's digit rules: every digit typed on the panel's keypad (or on the PC
// keyboard) passes KeyboardHandler, which decides by KeyState whether it may join the
// entry, so that only values the unit can take are ever typed (frequencies within
// range, channel numbers the unit knows, valid times, 0/1 register digits, test
// numbers, scan channels and dwell, the programmable step); it appends the digit and
// shows the entry in the display of its side. A refused digit is dropped without a
// word. Widget-free: the entry texts are the entry machine's, the displays the
// panel's.

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>

class FrontPanel;

class DigitRules {
  public:
    explicit DigitRules(FrontPanel& panel);

    // A digit key B0..B9: KeyboardHandler with that digit (0..9; others ignored).
    void BNUMClick(int digit);
    // key: a digit, or "+" / "-" for the sign of the BFO entry. In states without a
    // digit rule every key is ignored.
    void KeyboardHandler(QChar key);

    // Every digit typed in the TX frequency entry, taken or not: the transmitter
    // follow notes that the TX side was changed last (TXChangedLast). Null: nothing.
    std::function<void()> TXDigitTyped;

    // The whole-number value of a text of digits (leading zeros do not count); an
    // empty text is 0. Saturates far above any value an entry can hold.
    static int64_t Value(const QString& digits);
    // Whether the channel rule could have produced text digit by digit: 0..9, 00..75
    // and, unless store, 80..89 and 800..899.
    static bool ChannelTextAllowed(const QString& text, bool store);

  private:
    FrontPanel& panel_;
};
