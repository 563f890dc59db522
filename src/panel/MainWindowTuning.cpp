// The window's side of tuning, auto-repeat and the status poll: presses and releases
// of the repeat keys, clicks and wheel turns on the digits, releases on the step lamps
// and the wheel over the window, each translated into a call of the tuning
// operations; and the looks those operations ask for.

#include <QTimer>
#include <QWheelEvent>

#include "MainWindow.h"

void TTRP::ConnectTuning() {
    // The repeat keys: a press and a release anywhere on the key (its bevel, caption
    // or picture) with any button; the click (left button) still comes on release.
    for (std::size_t i = 0; i < PanelKeyCount; ++i) {
        const auto key = static_cast<PanelKey>(i);
        TJButton* button = KeyButton(key);
        if (!button || !AutoRepeat::IsRepeatKey(key)) continue;
        button->ForwardPartMouse(true);
        button->ForwardPartClicks(true);
        connect(button, &TJButton::pressed, this,
                [this, key](QObject*, Qt::MouseButton) { ops_.Repeat().MouseDown(key); });
        connect(button, &TJButton::released, this,
                [this, key](QObject*, Qt::MouseButton) { ops_.Repeat().MouseUp(key); });
    }

    // The digits: their Tag is their weight.
    for (TDigitText* digit : RXDigits) {
        connect(digit, &TDigitText::released, this, [this, digit](QObject*, Qt::MouseButton button) {
            ops_.Keys().RXfreqMouseUp(digit->Tag(), button);
        });
        connect(digit, &TDigitText::wheelTurned, this, [this, digit](QObject*, int delta, bool* handled) {
            if (delta != 0) *handled = ops_.Keys().RXFreqMouseWheel(digit->Tag(), delta > 0);
        });
    }
    for (TDigitText* digit : TXDigits) {
        connect(digit, &TDigitText::released, this, [this, digit](QObject*, Qt::MouseButton button) {
            ops_.Keys().TXfreqMouseUp(digit->Tag(), button);
        });
        connect(digit, &TDigitText::wheelTurned, this, [this, digit](QObject*, int delta, bool* handled) {
            if (delta != 0) *handled = ops_.Keys().TXFreqMouseWheel(digit->Tag(), delta > 0);
        });
    }

    // The step lamps; the connection lamp chooses the 1 kHz step too.
    KeyOperations& keys = ops_.Keys();
    for (TShape* lamp : {STEP1K, TSHConnected})
        connect(lamp, &TShape::released, this,
                [&keys](QObject*, Qt::MouseButton button) { keys.STEP1KMouseUp(button); });
    connect(STEP100H, &TShape::released, this,
            [&keys](QObject*, Qt::MouseButton button) { keys.STEP100HMouseUp(button); });
    connect(STEP10H, &TShape::released, this,
            [&keys](QObject*, Qt::MouseButton button) { keys.STEP10HMouseUp(button); });
}

void TTRP::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0) ops_.Keys().FormMouseWheel(delta > 0);
    event->accept();
}

void TTRP::SetMStatusChecked(bool checked) {
    MenuItem(QStringLiteral("MStatus"))->setChecked(checked);
}

void TTRP::RunWindowTimers(const RunningTimers& timers) {
    RunOrStop(*SM, timers.SM);
    RunOrStop(*Clock, timers.Clock);
    RunOrStop(*FLASH, timers.FLASH);
}

void TTRP::SetKeyBevelLowered(PanelKey key, bool lowered) {
    if (TJButton* button = KeyButton(key)) button->SetBevelLowered(lowered);
}

void TTRP::SetVolumeArrowLit(PanelKey key, bool lit) {
    if (key == PanelKey::BVOLDN)
        BVOLDN->Image()->SetPicture(lit ? Pictures.ArrowDownOnPic : Pictures.ArrowDownOffPic);
    else if (key == PanelKey::BVOLUP)
        BVOLUP->Image()->SetPicture(lit ? Pictures.ArrowUpOnPic : Pictures.ArrowUpOffPic);
}
