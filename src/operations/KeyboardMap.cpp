#include "KeyboardMap.h"

#include "DigitRules.h"
#include "EntryMachine.h"
#include "FrontPanel.h"
#include "Transceiver.h"

namespace {

constexpr QChar NoChar = QChar(0);
constexpr QChar Backspace = QChar(8);
constexpr QChar Enter = QChar(13);

// A key turned into the character it stands for. `lastRow`: a key of the main block
// that the panel may leave to the focused control (in ksNormal, unless it is a
// shortcut); the arrows, Print, Insert, Delete, the keypad, the function keys and the
// main block's plus, minus and full-stop keys never go on.
struct KeyChar {
    QChar c;
    bool lastRow;
};

KeyChar keyChar(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
        case Qt::Key_Up:
            return {QLatin1Char('+'), false};
        case Qt::Key_Down:
            return {QLatin1Char('-'), false};
        case Qt::Key_Print:
        case Qt::Key_Insert:
            return {NoChar, false};
        case Qt::Key_Delete:
            return {Backspace, false};
        default:
            break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return {NoChar, false};
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return {QChar(u'0' + (key - Qt::Key_0)), false};
        switch (key) {
            case Qt::Key_Asterisk:
                return {QLatin1Char('*'), false};
            case Qt::Key_Plus:
                return {QLatin1Char('+'), false};
            case Qt::Key_Minus:
                return {QLatin1Char('-'), false};
            // The keypad's decimal key, which some layouts give as a comma.
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return {QLatin1Char('.'), false};
            case Qt::Key_Slash:
                return {QLatin1Char('/'), false};
            default:
                break;  // the keypad's Enter and the keys without NumLock: as the main block's
        }
    }
    switch (key) {
        // The main block's plus key (= and +), minus key and full-stop key, shifted or not.
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return {QLatin1Char('+'), false};
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return {QLatin1Char('-'), false};
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return {QLatin1Char('.'), false};
        case Qt::Key_Backspace:
            return {Backspace, true};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {Enter, true};
        case Qt::Key_Space:
            return {QLatin1Char(' '), true};
        default:
            break;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return {QChar(static_cast<char16_t>(key)), true};
    // Every other key (Tab, Escape, the modifiers themselves, punctuation, ...) stands
    // for no character the panel knows.
    return {NoChar, true};
}

bool isShortcut(QChar c) {
    return c == Enter || QStringLiteral(" *+-./ACELMRTUX").contains(c);
}

// The mode letters and RX / TX, pressed as their keys (in ksNormal and in the RX and
// TX frequency entries).
bool letterKey(QChar c, PanelKey& key) {
    switch (c.unicode()) {
        case 'A':
            key = PanelKey::BAM;
            return true;
        case 'C':
            key = PanelKey::BCW;
            return true;
        case 'E':
            key = PanelKey::BR3E;
            return true;
        case 'L':
            key = PanelKey::BLSB;
            return true;
        case 'M':
            key = PanelKey::BMCW;
            return true;
        case 'R':
            key = PanelKey::BRX;
            return true;
        case 'T':
            key = PanelKey::BTX;
            return true;
        case 'U':
            key = PanelKey::BUSB;
            return true;
        case 'X':
            key = PanelKey::BTELEX;
            return true;
        default:
            return false;
    }
}

}  // namespace

KeyboardMap::KeyboardMap(FrontPanel& panel) : panel_(panel) {}

KeyboardMap::Action KeyboardMap::Translate(int key, Qt::KeyboardModifiers modifiers) const {
    using Op = Action::Op;
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Alt, Ctrl and Alt+Ctrl combinations belong to the menus and the focused control.
    if (held == Qt::AltModifier || held == Qt::ControlModifier ||
        held == (Qt::AltModifier | Qt::ControlModifier))
        return {};

    const KeyChar kc = keyChar(key, modifiers);
    const int state = panel_.trx().KeyState;
    if (kc.lastRow && state == ksNormal && !isShortcut(kc.c)) return {};
    const QChar c = kc.c.toUpper();
    Action consumed{true, Op::None, PanelKey::BONOFF, QChar()};
    const auto click = [](PanelKey k) { return Action{true, Op::Click, k, QChar()}; };

    if (state == ksNormal) {
        PanelKey k{};
        switch (c.unicode()) {
            case ' ':
                return panel_.Display().KeyEnabled(PanelKey::BTRANS) ? click(PanelKey::BTRANS) : consumed;
            case '*':
                return click(PanelKey::BTUNE);
            case '+':
                return click(PanelKey::BTUNEUP);
            case '-':
                return click(PanelKey::BTUNEDN);
            case '/':
                return click(PanelKey::BRATE);
            case '.':
                // The next power level: LOW, MEDIUM, FULL, LOW, ...
                switch (panel_.trx().CurState.PowerLevel) {
                    case powerLow:
                        return click(PanelKey::BMED);
                    case powerMedium:
                        return click(PanelKey::BFULL);
                    case powerFull:
                        return click(PanelKey::BLOW);
                    default:
                        return consumed;
                }
            default:
                if (letterKey(c, k)) return click(k);
                return consumed;
        }
    }

    PanelKey k{};
    if ((state == ksRXFreq || state == ksTXFreq) && letterKey(c, k)) return click(k);
    if (state == ksBFO && (c == QLatin1Char('+') || c == QLatin1Char('-')))
        return {true, Op::Type, PanelKey::BONOFF, c};
    if (c == Enter) return panel_.Display().KeyEnabled(PanelKey::BENTER) ? click(PanelKey::BENTER) : consumed;
    if (c == Backspace) return {true, Op::Backspace, PanelKey::BONOFF, QChar()};
    if (c.unicode() >= '0' && c.unicode() <= '9') return {true, Op::Type, PanelKey::BONOFF, c};
    return consumed;
}

bool KeyboardMap::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Action action = Translate(key, modifiers);
    switch (action.op) {
        case Action::Op::Click:
            panel_.Keys().Click(action.key);
            break;
        case Action::Op::Type:
            panel_.Digits().KeyboardHandler(action.ch);
            break;
        case Action::Op::Backspace:
            backspace();
            break;
        case Action::Op::None:
            break;
    }
    return action.consumed;
}

void KeyboardMap::backspace() {
    EntryMachine& entry = panel_.Entry();
    PanelDisplay& display = panel_.Display();
    //% "_"
    const QString prompt = qtTrId("skanti.prompt");
    switch (panel_.trx().KeyState) {
        case ksRXFreq:
        case ksChan:
        case ksStoreChan:
            display.PutRXString(prompt);
            entry.RXEntry.clear();
            break;
        case ksTXFreq:
        case ksSetTime:
        case ksWakeup:
            display.PutTXString(prompt);
            entry.TXEntry.clear();
            break;
        case ksRXTXFreq:
            display.PutRXString(prompt);
            display.PutTXString(prompt);
            entry.RXEntry.clear();
            break;
        default:
            break;
    }
}
