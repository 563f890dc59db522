// The PC keyboard as a table: (Qt key, modifiers, KeyState) -> the operation it runs,
// or nothing, and whether the key is consumed.

#include "EntryFixture.h"

namespace {

using Op = KeyboardMap::Action::Op;
// Short alias for a key pressed with no modifier, so the rows of the table stay on one or two
// lines.
constexpr auto None = Qt::NoModifier;
// Marks a key from the numeric keypad. The same Qt key code can translate differently with and
// without it: the main-block 5 goes on to the focused control, while the keypad 5 is consumed.
constexpr auto Keypad = Qt::KeypadModifier;

// One row of the table: the key and modifiers pressed, the KeyState set before translating, and
// the Action expected back. The fields after op have defaults, so most rows list only what they
// check.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int state;
    bool consumed;
    Op op;
    // The panel key expected to be clicked. It is compared only when op is Click, so BONOFF in the
    // other rows is filler.
    PanelKey panelKey = PanelKey::BONOFF;
    // The character expected to be typed into the entry. It is compared only when op is Type.
    char ch = 0;
    // The power level set before translating. The point key steps low to medium, medium to full
    // and full to low. Level 0 gives a consumed key with no operation.
    int powerLevel = powerFull;
    // When false, BTRANS is added to the display's disabled keys. Space is then consumed but runs
    // nothing.
    bool transmitEnabled = true;
    // When false, BENTER is disabled the same way. Return during an entry is then consumed but
    // presses nothing.
    bool enterEnabled = true;
};

// Each row becomes its own test, named by its name field, so the names must be unique and valid as
// test names.
const KeyCase keyCases[] = {
    // Alt, Ctrl and Alt+Ctrl belong to the menus and the focused control.
    {"CtrlR", Qt::Key_R, Qt::ControlModifier, ksNormal, false, Op::None},
    {"AltR", Qt::Key_R, Qt::AltModifier, ksNormal, false, Op::None},
    {"AltCtrlR", Qt::Key_R, Qt::AltModifier | Qt::ControlModifier, ksRXFreq, false, Op::None},
    {"ShiftR", Qt::Key_R, Qt::ShiftModifier, ksNormal, true, Op::Click, PanelKey::BRX},
    {"ShiftCtrlR", Qt::Key_R, Qt::ShiftModifier | Qt::ControlModifier, ksNormal, true, Op::Click,
     PanelKey::BRX},
    // ksNormal: the main block's digits and other keys go on; the keypad is consumed.
    {"Digit5GoesOn", Qt::Key_5, None, ksNormal, false, Op::None},
    {"Keypad5Consumed", Qt::Key_5, Keypad, ksNormal, true, Op::None},
    {"TabGoesOn", Qt::Key_Tab, None, ksNormal, false, Op::None},
    {"LetterQGoesOn", Qt::Key_Q, None, ksNormal, false, Op::None},
    {"F5Consumed", Qt::Key_F5, None, ksNormal, true, Op::None},
    {"InsertConsumed", Qt::Key_Insert, None, ksNormal, true, Op::None},
    {"EnterConsumed", Qt::Key_Return, None, ksNormal, true, Op::None},
    // The shortcuts.
    {"UpTunesUp", Qt::Key_Up, None, ksNormal, true, Op::Click, PanelKey::BTUNEUP},
    {"KeypadPlusTunesUp", Qt::Key_Plus, Keypad, ksNormal, true, Op::Click, PanelKey::BTUNEUP},
    {"EqualTunesUp", Qt::Key_Equal, None, ksNormal, true, Op::Click, PanelKey::BTUNEUP},
    {"DownTunesDown", Qt::Key_Down, None, ksNormal, true, Op::Click, PanelKey::BTUNEDN},
    {"MinusTunesDown", Qt::Key_Minus, None, ksNormal, true, Op::Click, PanelKey::BTUNEDN},
    {"KeypadStarTunesTheAntenna", Qt::Key_Asterisk, Keypad, ksNormal, true, Op::Click, PanelKey::BTUNE},
    {"MainStarIsNoShortcut", Qt::Key_Asterisk, None, ksNormal, false, Op::None},
    {"KeypadSlashRate", Qt::Key_Slash, Keypad, ksNormal, true, Op::Click, PanelKey::BRATE},
    {"PointLowToMedium", Qt::Key_Period, Keypad, ksNormal, true, Op::Click, PanelKey::BMED, 0, powerLow},
    {"PointMediumToFull", Qt::Key_Period, Keypad, ksNormal, true, Op::Click, PanelKey::BFULL, 0, powerMedium},
    {"PointFullToLow", Qt::Key_Period, None, ksNormal, true, Op::Click, PanelKey::BLOW, 0, powerFull},
    {"PointUnknownLevel", Qt::Key_Period, None, ksNormal, true, Op::None, PanelKey::BONOFF, 0, 0},
    {"SpaceTransmits", Qt::Key_Space, None, ksNormal, true, Op::Click, PanelKey::BTRANS},
    {"SpaceWithTransmitDisabled", Qt::Key_Space, None, ksNormal, true, Op::None, PanelKey::BONOFF, 0,
     powerFull, false},
    {"LetterA", Qt::Key_A, None, ksNormal, true, Op::Click, PanelKey::BAM},
    {"LetterC", Qt::Key_C, None, ksNormal, true, Op::Click, PanelKey::BCW},
    {"LetterE", Qt::Key_E, None, ksNormal, true, Op::Click, PanelKey::BR3E},
    {"LetterL", Qt::Key_L, None, ksNormal, true, Op::Click, PanelKey::BLSB},
    {"LetterM", Qt::Key_M, None, ksNormal, true, Op::Click, PanelKey::BMCW},
    {"LetterT", Qt::Key_T, None, ksNormal, true, Op::Click, PanelKey::BTX},
    {"LetterU", Qt::Key_U, None, ksNormal, true, Op::Click, PanelKey::BUSB},
    {"LetterX", Qt::Key_X, None, ksNormal, true, Op::Click, PanelKey::BTELEX},
    // During an entry.
    {"DigitTyped", Qt::Key_7, None, ksRXFreq, true, Op::Type, PanelKey::BONOFF, '7'},
    {"KeypadDigitTyped", Qt::Key_5, Keypad, ksChan, true, Op::Type, PanelKey::BONOFF, '5'},
    {"EnterPressesEnter", Qt::Key_Return, None, ksRXFreq, true, Op::Click, PanelKey::BENTER},
    {"KeypadEnterPressesEnter", Qt::Key_Enter, Keypad, ksSetTime, true, Op::Click, PanelKey::BENTER},
    {"EnterWithEnterDisabled", Qt::Key_Return, None, ksAutoTest, true, Op::None, PanelKey::BONOFF, 0,
     powerFull, true, false},
    {"BackspaceRestarts", Qt::Key_Backspace, None, ksTXFreq, true, Op::Backspace},
    {"DeleteRestarts", Qt::Key_Delete, None, ksSetTime, true, Op::Backspace},
    {"ModeLetterInRxEntry", Qt::Key_U, None, ksRXFreq, true, Op::Click, PanelKey::BUSB},
    {"ModeLetterInTxEntry", Qt::Key_L, None, ksTXFreq, true, Op::Click, PanelKey::BLSB},
    {"RxLetterInTxEntry", Qt::Key_R, None, ksTXFreq, true, Op::Click, PanelKey::BRX},
    {"ModeLetterInChannelEntry", Qt::Key_U, None, ksChan, true, Op::None},
    {"SignInBfoEntry", Qt::Key_Minus, None, ksBFO, true, Op::Type, PanelKey::BONOFF, '-'},
    {"KeypadSignInBfoEntry", Qt::Key_Plus, Keypad, ksBFO, true, Op::Type, PanelKey::BONOFF, '+'},
    {"SignElsewhereNothing", Qt::Key_Minus, None, ksRXFreq, true, Op::None},
    {"TabInAnEntryConsumed", Qt::Key_Tab, None, ksRXFreq, true, Op::None},
    {"F5InAnEntry", Qt::Key_F5, None, ksWakeup, true, Op::None},
    {"LetterWhileOff", Qt::Key_R, None, ksOff, true, Op::None},
};

// Runs every row of keyCases on a fresh EntryTest fixture, so the state a row sets never leaks
// into the next.
class KeyboardTable : public EntryTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardTable, KeyToOperation) {
    const KeyCase& c = GetParam();
    // The state, power level and disabled keys must all be set before Translate, because the row's
    // expected result depends on them.
    trx().KeyState = c.state;
    trx().CurState.PowerLevel = c.powerLevel;
    if (!c.transmitEnabled) display.disabledKeys.insert(PanelKey::BTRANS);
    if (!c.enterEnabled) display.disabledKeys.insert(PanelKey::BENTER);
    const KeyboardMap::Action a = ops().Keyboard().Translate(c.key, c.modifiers);
    EXPECT_EQ(a.consumed, c.consumed);
    EXPECT_EQ(a.op, c.op);
    if (c.op == Op::Click) {
        // The keys are compared by their names, so a failure prints readable key names rather than
        // enum values.
        EXPECT_EQ(PanelKeyName(a.key), PanelKeyName(c.panelKey));
    }
    if (c.op == Op::Type) {
        EXPECT_EQ(a.ch, QLatin1Char(c.ch));
    }
}

// Names each generated test after its row, for example
// Keys/KeyboardTable.KeyToOperation/SpaceTransmits.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardTable, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Translating changes nothing; FormKeyDown runs the operation and says whether the key
// was consumed.
TEST_F(EntryTest, FormKeyDownRunsWhatItTranslates) {
    prepare(QString());
    // In the normal state the main-block 5 is not consumed, so FormKeyDown returns false and the
    // state stays normal.
    EXPECT_FALSE(ops().Keyboard().FormKeyDown(Qt::Key_5, Qt::NoModifier));
    EXPECT_EQ(trx().KeyState, ksNormal);
    // R is consumed and opens the receive-frequency entry, which is why the 7 below is typed
    // rather than passed on.
    EXPECT_TRUE(ops().Keyboard().FormKeyDown(Qt::Key_R, Qt::NoModifier));
    EXPECT_EQ(trx().KeyState, ksRXFreq);
    EXPECT_TRUE(ops().Keyboard().FormKeyDown(Qt::Key_7, Qt::NoModifier));
    // One typed digit shows as 0.7, unlike the 7050.0 that five digits give in the window test.
    EXPECT_EQ(display.rxText, QStringLiteral("0.7"));
    // Backspace restarts the entry: the display returns to the _ placeholder and RXEntry is
    // emptied.
    EXPECT_TRUE(ops().Keyboard().FormKeyDown(Qt::Key_Backspace, Qt::NoModifier));
    EXPECT_EQ(display.rxText, QStringLiteral("_"));
    EXPECT_EQ(ops().Entry().RXEntry, QString());
    // Ctrl+R belongs to the menus, so it is not consumed and the open entry is left as it was.
    EXPECT_FALSE(ops().Keyboard().FormKeyDown(Qt::Key_R, Qt::ControlModifier));
    EXPECT_EQ(trx().KeyState, ksRXFreq);
    // None of these keys reached the radio: the entry was never confirmed.
    EXPECT_EQ(received(), "");
}

}  // namespace
