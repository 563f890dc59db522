// The window's side of the entry machine: the looks it asks for (the +/- key beside a
// narrowed ENTER, the flashing SCAN key), and
// the PC keyboard, whose keys reach the panel only from this window.

#include <QKeyEvent>
#include <QTimer>

#include "MainWindow.h"

void TTRP::ClearRX10Hz() {
    RXFreq10H->clear();
}

void TTRP::ShowMinusKey(bool shown) {
    BMINUS->setVisible(shown);
    BENTER->resize(shown ? EnterNarrowWidth : EnterWideWidth, BENTER->height());
}

void TTRP::FlashKey(PanelKey key) {
    if (TJButton* button = KeyButton(key)) FlashButton = button;
}

bool TTRP::KeyEnabled(PanelKey key) const {
    const TJButton* button = KeyButton(key);
    return button && button->isEnabled();
}

bool TTRP::PreviewKey(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // Only a control of this window: typing in a dialog or another window never drives
    // the radio.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || closing_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return ops_.Keyboard().FormKeyDown(key->key(), key->modifiers());
}
