#pragma once
// The PC keyboard on the panel. The main window hands every key press it previews
// (before the focused control sees it) to FormKeyDown. In ksNormal a few keys are
// shortcuts for panel keys (TRANSMIT, TX TUNE, TUNE up and down, the power keys, TUNE
// RATE, the mode keys, RX and TX); during an entry the digits type digits, Enter
// presses ENTER, Backspace (and Delete) starts the entry again, and in the RX or TX
// frequency entry the mode letters choose the mode of that side. A key the map takes
// is consumed; the others go on to the focused control.
//
// Only the main window's keys come here: typing in a dialog or another window never
// drives the radio. Widget-free: keys are Qt key codes (Qt::Key) with their modifiers.

#include <QChar>
#include <Qt>

#include "PanelKey.h"

class FrontPanel;

class KeyboardMap {
  public:
    // What one key press does.
    struct Action {
        enum class Op {
            None,       // nothing (consumed or not, as `consumed` says)
            Click,      // the operation of panel key `key`, as a click on it
            Type,       // the digit rules with character `ch` (a digit, or a BFO sign)
            Backspace,  // the entry of the present state emptied, the prompt shown
        };
        bool consumed = false;
        Op op = Op::None;
        PanelKey key = PanelKey::BONOFF;
        QChar ch;
        bool operator==(const Action&) const = default;
    };

    explicit KeyboardMap(FrontPanel& panel);

    // The action of key with modifiers in the present KeyState (the keypad's keys
    // carry Qt::KeypadModifier). Reads the power level, and whether TRANSMIT and
    // ENTER are enabled (Space and Enter act only while they are). Changes nothing.
    Action Translate(int key, Qt::KeyboardModifiers modifiers) const;
    // Translates and runs the action. True when the key is consumed (the focused
    // control must not see it).
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

  private:
    void backspace();

    FrontPanel& panel_;
};
