// The panel refresh and the key rules: which keys each entry state enables, the
// lights, captions and lamps a refresh shows for a state, the flashing of split
// modes and the option Enable all controls.

#include <QAction>
#include <QCoreApplication>
#include <QTimer>
#include <set>

#include "PanelFixture.h"

namespace {

// Splits a space-separated list of key object names into a set. The word DIGITS stands for the ten
// keys B0 to B9, so "BONOFF DIGITS BENTER" gives twelve names. A name that appears twice counts
// once.
std::set<QString> Names(const QString& list) {
    std::set<QString> names;
    // SkipEmptyParts matters for the "ALL -" form: the text after those five characters begins
    // with a space, and double spaces would otherwise yield an empty name that matches no key.
    for (const QString& n : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (n == QLatin1String("DIGITS"))
            for (int d = 0; d <= 9; ++d) names.insert(QStringLiteral("B%1").arg(d));
        else
            names.insert(n);
    }
    return names;
}

// One row of the key-rule table. The test builds a radio state from these fields, refreshes, and
// compares the set of enabled keys with the row's list.
struct KeyCase {
    const char* name;
    // The entry state written to KeyState after the other state fields and just before the
    // refresh.
    int keyState;
    // Written to both RXMode and TXMode, so no row of this table has split modes.
    int rxMode;
    bool txOn;
    bool scanning;
    bool fromAllEnabled;  // start from every control enabled, else from the power-off look
    const char* enabled;  // the keys enabled afterwards; "ALL -" lists the disabled ones instead
};

// The rows marked FromAll start with every control enabled. A row that expects fewer keys there
// shows that the refresh also disables keys, and does not only add enabled ones.
const KeyCase keyCases[] = {
    {"Off", ksOff, modeUSB, true, false, false, "BONOFF"},
    // The normal state enables every key but the digits and ENTER, and TRANSMIT while
    // the transmitter is off.
    {"NormalUSB", ksNormal, modeUSB, true, false, false, "ALL - DIGITS BENTER"},
    {"NormalUSBTransmitterOff", ksNormal, modeUSB, false, false, false, "ALL - DIGITS BENTER BTRANS"},
    {"NormalTransmitterOffFromAll", ksNormal, modeUSB, false, false, true, "ALL - DIGITS BENTER BTRANS"},
    {"NormalCWStillAll", ksNormal, modeCW, true, false, false, "ALL - DIGITS BENTER"},
    {"RXFreq", ksRXFreq, modeUSB, true, false, true, "BONOFF DIGITS BENTER BRCL BTX"},
    {"TXFreq", ksTXFreq, modeUSB, true, false, true, "BONOFF DIGITS BENTER BRCL BRX"},
    {"Chan", ksChan, modeUSB, true, false, true, "BONOFF DIGITS BENTER BRX BTX BRCL"},
    {"ChanModeTX", ksChanModeTX, modeUSB, true, false, true, "BONOFF DIGITS BENTER BRX BTX BRCL"},
    {"ChanRX", ksChanRX, modeUSB, true, false, true, "BONOFF DIGITS BENTER"},
    {"ProgStep", ksProgStep, modeUSB, true, false, true, "BONOFF DIGITS BENTER"},
    {"SetTime", ksSetTime, modeUSB, true, false, true, "BONOFF DIGITS BENTER BRX BRCL BSETT"},
    {"GuardReg", ksGuardReg, modeUSB, true, false, true, "BONOFF B0 B1 BENTER"},
    {"AutoTest", ksAutoTest, modeUSB, true, false, true, "BONOFF"},
    {"ManTestFrom", ksManTestFrom, modeUSB, true, false, true, "BONOFF BENTER BDIMUP BDIMDN"},
    {"ManTestFromNum", ksManTestFromNum, modeUSB, true, false, true, "BONOFF DIGITS BENTER BDIMUP BDIMDN"},
    {"ScanStart", ksScanStart, modeUSB, true, false, true, "BONOFF DIGITS BENTER BRX BTX BSCAN BSETT"},
    {"Scanning", ksScanning, modeUSB, true, false, true, "BONOFF BENTER"},
    {"AntOff", ksAntOff, modeUSB, true, false, true, "BONOFF BTXONOFF"},
    {"CUScanOn", ksNormal, modeUSB, true, true, true, "BONOFF BENTER"},
    // The states of the last row keep the other keys and apply the rules by mode.
    {"FillScanBufCW", ksFillScanBuf, modeCW, false, false, false,
     "BONOFF DIGITS BENTER BWIDE BINTER BNAR BVNAR BBFODN BBFOUP BAGCON BAGCFAST BAGCSLOW BAGCOFF"},
    {"FillScanBufTelexTX", ksFillScanBuf, modeTELEX, true, false, false,
     "BONOFF DIGITS BENTER BAGCON BAGCFAST BTRANS"},
    {"BFOEntryAMFromAll", ksBFO, modeAM, false, false, true,
     "ALL - BINTER BNAR BVNAR BBFODN BBFOUP BAGCSLOW BSENSDN BSENSUP BTRANS"},
};

// gtest calls this to print a failing parameter. It prints the row's name instead of the raw bytes
// of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyRules : public PanelTest, public ::testing::WithParamInterface<KeyCase> {};

// The steps run in this order: the optional all-enabled start, then the default state, then the
// row's fields, then the entry state, and last the refresh.
TEST_P(KeyRules, EnablesTheKeysOfTheState) {
    const KeyCase& c = GetParam();
    if (c.fromAllEnabled) {
        // The all-enabled start is made from the normal entry state. KeyState is overwritten with
        // the row's value below, before the refresh.
        w->trx().KeyState = ksNormal;
        w->EnableAllControls();
    }
    TRadioState& s = w->trx().CurState;
    // The default state comes first, so every field the row does not name (frequencies, filter,
    // AGC) has its default value and only the listed fields vary between rows.
    SetDefaultState(s);
    s.RXMode = s.TXMode = c.rxMode;
    s.TXOn = c.txOn;
    s.Scanning = c.scanning;
    w->trx().KeyState = c.keyState;
    w->SetActiveButtons();

    std::set<QString> expected;
    const QString listed = QString::fromLatin1(c.enabled);
    // In the "ALL -" form the expected set is every key in Keys minus the listed names. For
    // example, "ALL - DIGITS BENTER" over 60 keys expects 49 enabled, provided all eleven names
    // are among the keys.
    if (listed.startsWith(QLatin1String("ALL -"))) {
        // mid(5) drops the five characters "ALL -" and leaves the rest, leading space included,
        // for Names.
        const std::set<QString> off = Names(listed.mid(5));
        for (const TJButton* k : w->Keys)
            if (!off.count(k->objectName())) expected.insert(k->objectName());
    } else {
        expected = Names(listed);
    }
    // Only members of Keys are gathered, so widgets outside that list never count. Comparing whole
    // sets makes a failure show both the extra names and the missing ones.
    std::set<QString> enabled;
    for (const TJButton* k : w->Keys)
        if (k->isEnabled()) enabled.insert(k->objectName());
    EXPECT_EQ(enabled, expected);
}

// The name generator names each instance after its row, for example
// States/KeyRules.EnablesTheKeysOfTheState/RXFreq.
INSTANTIATE_TEST_SUITE_P(States, KeyRules, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With MENALL ticked, the refresh leaves the keys exactly as they were. So BONOFF, disabled by
// hand in the off state, stays disabled.
TEST_F(PanelTest, EnableAllControlsTickedFreezesTheKeys) {
    w->MenuItem(QStringLiteral("MENALL"))->setChecked(true);
    w->trx().KeyState = ksOff;
    w->BONOFF->setEnabled(false);
    w->SetActiveButtons();
    EXPECT_FALSE(w->BONOFF->isEnabled()) << "with the option ticked not even SUPPLY ON/OFF is enabled";

    // Choosing the item while the radio is on enables every control and saves; the
    // refresh then leaves them alone, except TRANSMIT with the transmitter off.
    w->MenuItem(QStringLiteral("MENALL"))->setChecked(false);
    PowerOnWithoutPort();
    w->trx().CurState.TXOn = false;
    // Every key is disabled first, so any key found enabled afterwards was enabled by the menu
    // item's handler.
    w->DisableAllButtons();
    // trigger() runs the item's handler and flips the check mark from off to on. setChecked above
    // only set the mark.
    w->MenuItem(QStringLiteral("MENALL"))->trigger();
    ASSERT_TRUE(w->Config().MENALL) << "the check mark reaches the settings";
    EXPECT_EQ(saves, 1);
    // Every key except BTRANS must be enabled, because TXOn was cleared at the start of this part.
    for (const TJButton* k : w->Keys)
        EXPECT_EQ(k->isEnabled(), k != w->BTRANS) << k->objectName().toStdString();
    // The all-enable also reaches the menu items, not only the keys.
    EXPECT_TRUE(w->MenuItem(QStringLiteral("MOTFUN"))->isEnabled());
}

// ---- Lights

class Lights : public PanelTest {
  protected:
    // Every Lights test starts powered on without a port, so UpdatePanel works on a powered panel
    // and not on the power-off look.
    void SetUp() override {
        PanelTest::SetUp();
        PowerOnWithoutPort();
    }
    // A lamp is lit or dim only when its brush colour exactly equals one of the window's two LED
    // colours. A shape with any other colour, or with none, is neither.
    bool lampLit(const TShape* lamp) const { return lamp->BrushColor() == w->LedLitColor; }
    bool lampDim(const TShape* lamp) const { return lamp->BrushColor() == w->LedDimColor; }
    // Only the keys in LightKeys are checked; lit() comes from the fixture.
    std::set<QString> litKeys() const {
        std::set<QString> names;
        for (const TJButton* k : w->LightKeys)
            if (lit(k)) names.insert(k->objectName());
        return names;
    }
};

TEST_F(Lights, DefaultStateShowsItsLightsLampsAndCaptions) {
    w->UpdatePanel();
    // USB, AGC slow, speaker on, full power; no filter yet (the filter command finds
    // no port here and is reported).
    EXPECT_EQ(litKeys(), Names(QStringLiteral("BUSB BAGCON BAGCSLOW BSPKR BFULL")));
    // From the default state only the 1K step lamp is lit; the 100 Hz and 10 Hz lamps and SCUR
    // stay dim.
    EXPECT_TRUE(lampLit(w->STEP1K));
    EXPECT_TRUE(lampDim(w->STEP100H));
    EXPECT_TRUE(lampDim(w->STEP10H));
    EXPECT_TRUE(lampDim(w->SCUR));
    EXPECT_EQ(w->BTXONOFF->Caption(), QStringLiteral("TX\nON/OFF (ON)"));
    EXPECT_EQ(w->BTRANS->Caption(), QStringLiteral("TRANSMIT"));
    EXPECT_TRUE(w->BTRANS->isEnabled());
    EXPECT_FALSE(w->Clock->isActive()) << "the clock stays out of the TX display while the transmitter is on";
    // Comparing cache keys checks that the very pixmap from Pictures was assigned to the key, not
    // just one that looks the same.
    EXPECT_EQ(w->BVOLDN->Image()->Picture().cacheKey(), w->Pictures.ArrowDownOffPic.cacheKey());
    EXPECT_EQ(w->BVOLUP->Image()->Picture().cacheKey(), w->Pictures.ArrowUpOffPic.cacheKey());
    EXPECT_TRUE(w->SMGroupBox->isHidden()) << "no meters without status reading";
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("Command failed.")));

    w->DispRXf(false);
    w->DispTXf(false);
    // The window is sized, shown and given a pass of the event loop, so the resize and show take
    // effect before the grab.
    w->resize(760, 620);
    w->show();
    QCoreApplication::processEvents();
    // The picture goes to the build folder named by RAVOLENT_BINARY_DIR. The result of the save is
    // not checked, so the assertions above do not depend on it.
    w->grab().save(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/panel-powered.png"));
}

// Every state field is moved away from its default in one step; the expected lights are then
// checked as a single set.
TEST_F(Lights, FollowTheState) {
    TRadioState& s = w->trx().CurState;
    // Mode 500 shows as the MCW light and also lights the SCUR lamp.
    s.RXMode = s.TXMode = mode500;
    s.AGC = agcFast;
    s.Filter = filterNarrow;
    s.Speaker = false;
    s.RFAmp = s.AntAtt = s.Squelch = true;
    s.PowerLevel = powerLow;
    s.Duplex = true;
    s.Scanning = false;
    s.TXOn = false;
    // With an attenuation of 99 the down arrow shows its on picture. With 0 (set below) the up
    // arrow shows its on picture.
    s.VolumeAtt = 99;
    // A tune step of 10 lights the STEP10H lamp.
    s.TuneStep = 10;
    w->UpdatePanel();
    EXPECT_EQ(litKeys(), Names(QStringLiteral("BMCW BAGCON BAGCFAST BNAR BRFAMP BRFATT BSQL BLOW BDUP")));
    EXPECT_TRUE(lampLit(w->SCUR)) << "the 500 key mode lights the lamp";
    EXPECT_TRUE(lampLit(w->STEP10H));
    EXPECT_EQ(w->BVOLDN->Image()->Picture().cacheKey(), w->Pictures.ArrowDownOnPic.cacheKey());
    EXPECT_EQ(w->BTXONOFF->Caption(), QStringLiteral("TX\nON/OFF (OFF)"));
    EXPECT_FALSE(w->BTRANS->isEnabled()) << "the transmitter is off";
    EXPECT_TRUE(w->Clock->isActive());

    // Mode 2182 lights the AM key and puts MCW out.
    s.RXMode = s.TXMode = mode2182;
    // With ProgStepOn, all three step lamps go dim whatever the tune step is.
    s.ProgStepOn = true;
    s.VolumeAtt = 0;
    w->UpdatePanel();
    EXPECT_TRUE(lit(w->BAM));
    EXPECT_FALSE(lit(w->BMCW));
    EXPECT_TRUE(lampDim(w->STEP10H) && lampDim(w->STEP100H) && lampDim(w->STEP1K));
    EXPECT_EQ(w->BVOLUP->Image()->Picture().cacheKey(), w->Pictures.ArrowUpOnPic.cacheKey());
}

TEST_F(Lights, AreKeptForChannelsUnknownCodesAndTheAGCWhileTransmitting) {
    w->UpdatePanel();
    const auto before = litKeys();
    TRadioState& s = w->trx().CurState;

    // A negative RXFreq stands for a channel number, so -5 is channel 5. Even with the speaker
    // turned off, the lights keep the look they had before.
    s.RXFreq = -5;  // RX on channel 5: only the key rules
    s.Speaker = false;
    w->UpdatePanel();
    EXPECT_EQ(litKeys(), before);

    s.RXFreq = 7050000;
    s.Speaker = true;
    // Filter 7 and power level 0 have no key of their own. Together with an AGC change made while
    // Transmitting is set, they leave every light as it was.
    s.Filter = 7;
    s.PowerLevel = 0;
    s.TXOn = true;
    s.Transmitting = true;
    s.AGC = agcFast;
    w->UpdatePanel();
    EXPECT_EQ(litKeys(), before) << "unknown codes and the AGC while transmitting keep their lights";
    // While transmitting, the TRANSMIT key's caption reads RECEIVE.
    EXPECT_EQ(w->BTRANS->Caption(), QStringLiteral("RECEIVE"));
}

TEST_F(Lights, StatusLampsAndMeters) {
    // The first trigger turns status reading on. The Ops flags set next are what the lamps should
    // show.
    w->MenuItem(QStringLiteral("MStatus"))->trigger();
    ASSERT_TRUE(w->Config().radio.MStatus);
    w->Ops().HighSWR = true;
    w->Ops().PowerReduced = true;
    w->Ops().RemoteClients = 2;
    w->UpdatePanel();
    EXPECT_FALSE(w->SMGroupBox->isHidden());
    EXPECT_FALSE(w->SPLOW->isHidden());
    EXPECT_TRUE(w->trx().link().StatusOn);
    EXPECT_TRUE(w->Ops().Status().TStatus.isActive());
    // With these flags set, SPLOW is dim while SRPWR and TSHConnected (two remote clients) are
    // lit.
    EXPECT_TRUE(lampDim(w->SPLOW));
    EXPECT_TRUE(lampLit(w->SRPWR));
    EXPECT_TRUE(lampLit(w->TSHConnected));

    // The second trigger turns status reading off: the meters hide and the status timer stops, yet
    // the lamps still follow the cleared flags.
    w->MenuItem(QStringLiteral("MStatus"))->trigger();
    w->Ops().HighSWR = w->Ops().PowerReduced = false;
    w->Ops().RemoteClients = 0;
    w->UpdatePanel();
    EXPECT_TRUE(w->SPLOW->isHidden() && w->SMGroupBox->isHidden());
    EXPECT_FALSE(w->Ops().Status().TStatus.isActive());
    EXPECT_TRUE(lampLit(w->SPLOW));
    EXPECT_TRUE(lampDim(w->SRPWR));
    EXPECT_TRUE(lampDim(w->TSHConnected));
}

TEST_F(Lights, SplitModesFlashTheOtherSide) {
    TRadioState& s = w->trx().CurState;
    s.RXMode = modeUSB;
    s.TXMode = modeLSB;
    w->UpdatePanel();
    EXPECT_TRUE(w->FLASH->isActive());
    // While receiving, FlashButton is the key of the TX mode (LSB) and FlashButtonTX the key of
    // the RX mode (USB). The receive key stays steady.
    EXPECT_EQ(w->FlashButton, w->BLSB);
    EXPECT_EQ(w->FlashButtonTX, w->BUSB);
    EXPECT_TRUE(lit(w->BUSB));
    // Each timer tick toggles the flashing key, so two ticks give opposite states. The test
    // compares the two rather than assuming which state the first tick leaves.
    w->FLASHTimer();
    const bool first = lit(w->BLSB);
    w->FLASHTimer();
    EXPECT_NE(lit(w->BLSB), first);
    EXPECT_TRUE(lit(w->BUSB)) << "the receive side stays lit";

    // Transmitting: the TX side is steady, the RX side flashes.
    s.Transmitting = true;
    // With Transmitting set, the roles swap: the TX key LSB stays lit and the RX key USB blinks.
    w->UpdatePanel();
    EXPECT_TRUE(lit(w->BLSB));
    w->FLASHTimer();
    const bool usb = lit(w->BUSB);
    w->FLASHTimer();
    EXPECT_NE(lit(w->BUSB), usb);
    EXPECT_TRUE(lit(w->BLSB));

    // Equal modes stop the flashing and leave the key of the present direction lit.
    s.Transmitting = false;
    s.TXMode = modeUSB;
    w->UpdatePanel();
    // Equal modes stop the timer and clear both references, so a later tick has no key to toggle.
    EXPECT_FALSE(w->FLASH->isActive()) << "nothing flashes: the timer rests";
    EXPECT_EQ(w->FlashButton, nullptr);
    EXPECT_EQ(w->FlashButtonTX, nullptr);
    EXPECT_TRUE(lit(w->BUSB));
    EXPECT_FALSE(lit(w->BLSB));
    w->FLASHTimer();
    EXPECT_TRUE(lit(w->BUSB)) << "the timer does nothing with equal modes";
}

TEST_F(Lights, PowerOffLookPutsEverythingOut) {
    w->UpdatePanel();
    w->trx().KeyState = ksOff;
    w->DisableAllControls();
    EXPECT_TRUE(litKeys().empty());
    // After power-off every shape has an invalid brush colour, so none counts as lit or dim.
    for (const TShape* shape : w->Shapes) EXPECT_FALSE(shape->BrushColor().isValid());
    // Only SUPPLY ON/OFF remains enabled, the same look as right after start-up.
    for (const TJButton* k : w->Keys) EXPECT_EQ(k->isEnabled(), k == w->BONOFF);
    EXPECT_TRUE(w->GetRXString().isEmpty());
    EXPECT_TRUE(w->GetTXString().isEmpty());
    EXPECT_FALSE(w->MenuItem(QStringLiteral("MChannels"))->isEnabled());
    EXPECT_FALSE(w->MenuItem(QStringLiteral("MOTFUN"))->isEnabled());
    EXPECT_FALSE(w->FLASH->isActive());
}

}  // namespace
