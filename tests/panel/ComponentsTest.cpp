// The panel's visual components: the key (TJButton) with its caption and picture,
// the shadowed label (TJLabel), and the SUPPLY ON/OFF key as the window connects it.

#include <QSignalSpy>
#include <QTest>

#include "JButton.h"
#include "JLabel.h"
#include "PanelFixture.h"

namespace {

// A new label has the raised style: the highlight as its first shadow colour and the button shadow
// as its second.
TEST(JLabel, StylesAndShadowColours) {
    TJLabel label;
    EXPECT_EQ(label.LabelStyle(), TLabelStyle::lsRaised);
    EXPECT_EQ(label.ShadowColor(), label.BtnHighlight());
    EXPECT_EQ(label.ShadowColor2(), label.BtnShadow());

    // Setting a colour equal to the current one leaves the style alone. Only a different colour
    // switches it to lsCustom, and the second colour is kept.
    label.SetShadowColor(label.BtnHighlight());
    EXPECT_EQ(label.LabelStyle(), TLabelStyle::lsRaised) << "the same colour changes nothing";
    label.SetShadowColor(Qt::red);
    EXPECT_EQ(label.LabelStyle(), TLabelStyle::lsCustom);
    EXPECT_EQ(label.ShadowColor2(), label.BtnShadow()) << "the other colour stays";

    // The rows are applied in order to the same label. An invalid QColor() is expected wherever a
    // style has no shadow in that position.
    const struct {
        TLabelStyle style;
        QColor shadow;
        QColor shadow2;
    } styles[] = {
        {TLabelStyle::lsNone, QColor(), QColor()},
        {TLabelStyle::lsRecessed, label.BtnShadow(), label.BtnHighlight()},
        {TLabelStyle::lsShadow, label.BtnHighlight(), QColor()},
        {TLabelStyle::lsShadow2, QColor(), label.BtnHighlight()},
        {TLabelStyle::lsRaised, label.BtnHighlight(), label.BtnShadow()},
        {TLabelStyle::lsCustom, label.BtnHighlight(), label.BtnShadow()},  // keeps the colours
    };
    for (const auto& s : styles) {
        label.SetLabelStyle(s.style);
        EXPECT_EQ(label.ShadowColor(), s.shadow);
        EXPECT_EQ(label.ShadowColor2(), s.shadow2);
    }
}

// A 20 px font in a 10 px high label makes the text taller than the label. top and left start at
// 99, so a call that wrote nothing would fail the first check.
TEST(JLabel, TextOriginByLayout) {
    TJLabel label;
    label.resize(60, 10);
    QFont f = label.font();
    f.setPixelSize(20);
    label.setFont(f);
    label.setText(QStringLiteral("Hg"));
    int top = 99, left = 99;
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.CalcTextPos(top, left);
    EXPECT_EQ(std::tie(top, left), std::make_tuple(0, 0));
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label.CalcTextPos(top, left);
    // Centring the taller text places its top above the label's edge.
    EXPECT_LT(top, 0) << "a text higher than the label starts above it";
    const int centre = top;
    label.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label.CalcTextPos(top, left);
    EXPECT_LT(top, centre) << "the bottom layout starts further up";
    // Once the label is 100 px high, bottom alignment leaves room, and the top moves below zero.
    label.resize(60, 100);
    label.CalcTextPos(top, left);
    EXPECT_GT(top, 0);
}

class Key : public ::testing::Test {
  protected:
    // The key is sized and shown so that the mouse events sent to its caption reach a visible
    // widget.
    void SetUp() override {
        key.resize(65, 65);
        key.show();
    }
    TJButton key;
};

// Pressing the caption lowers the key's bevel, and releasing raises it again. The release emits
// the key's clicked signal once, with the key itself as the argument.
TEST_F(Key, CaptionPressesTheKeyAndPerformsItsClick) {
    EXPECT_EQ(key.size(), QSize(65, 65));
    EXPECT_EQ(key.LCaption()->objectName(), QStringLiteral("JLabel"));
    EXPECT_EQ(key.Image()->objectName(), QStringLiteral("Image"));
    QSignalSpy clicks(&key, &TJButton::clicked);
    QTest::mousePress(key.LCaption(), Qt::LeftButton);
    EXPECT_TRUE(key.BevelLowered());
    QTest::mouseRelease(key.LCaption(), Qt::LeftButton);
    EXPECT_FALSE(key.BevelLowered());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<QObject*>(), &key) << "the caption performs the key's own click";

    // A double click as the platform delivers it: press, release, double click, release.
    QTest::mouseClick(key.LCaption(), Qt::LeftButton);
    // With the click just before it, this press lowers the bevel again. The release that follows
    // emits the third click.
    QTest::mouseDClick(key.LCaption(), Qt::LeftButton);
    EXPECT_TRUE(key.BevelLowered());
    QTest::mouseRelease(key.LCaption(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 3) << "a double click: the first click and the double click";
    EXPECT_FALSE(key.BevelLowered());

    // A disabled key ignores the click, so the count stays at three.
    key.setEnabled(false);
    QTest::mouseClick(key.LCaption(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 3) << "a disabled key takes no click";
}

// With forwarding on, the bevel is left to outside handlers. The signals carry the caption as
// their first argument, and pressed also carries the mouse button. A right button gives a press
// and a release but no click.
TEST_F(Key, PartsCanCallTheKeysHandlersThemselves) {
    key.ForwardPartClicks(true);
    key.ForwardPartMouse(true);
    QSignalSpy clicks(&key, &TJButton::clicked);
    QSignalSpy presses(&key, &TJButton::pressed);
    QSignalSpy releases(&key, &TJButton::released);
    QTest::mousePress(key.LCaption(), Qt::RightButton);
    EXPECT_FALSE(key.BevelLowered()) << "the window's handlers move the bevel now";
    QTest::mouseRelease(key.LCaption(), Qt::RightButton);
    ASSERT_EQ(presses.count(), 1);
    EXPECT_EQ(presses.at(0).at(0).value<QObject*>(), key.LCaption());
    EXPECT_EQ(presses.at(0).at(1).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(releases.count(), 1);
    EXPECT_EQ(clicks.count(), 0) << "only the left button clicks";
    QTest::mouseClick(key.LCaption(), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<QObject*>(), key.LCaption());
}

// SUPPLY ON/OFF: a click on its caption runs the power operation once, which here
// fails to open the (missing) port and says so.
TEST(SupplyKey, CaptionClickRunsThePowerOperationOnce) {
    // The serial port is a path in the fresh test home that does not exist, so the power
    // operation's open fails.
    TestHome home;
    RecordingDialogs dialogs;
    TConfig settings = DefaultSettings();
    settings.radio.SerialPortName = home.path() + QStringLiteral("/no-such-port");
    const UserFolders folders = startup::Folders(home.path(), BuildDataDir());
    startup::CreateUserFolders(folders);
    WriteSettingsFile(folders, settings);
    RadioProgram program(folders, dialogs);
    TTRP w(program, folders, dialogs, QStringLiteral("v1"));
    w.show();
    QTest::mousePress(w.BONOFF->LCaption(), Qt::LeftButton);
    EXPECT_TRUE(w.BONOFF->BevelLowered());
    QTest::mouseRelease(w.BONOFF->LCaption(), Qt::LeftButton);
    EXPECT_FALSE(w.BONOFF->BevelLowered());
    // Exactly one error message shows that the press and release ran the power operation only
    // once.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Can't open serial port ") +
                                            settings.radio.SerialPortName +
                                            QStringLiteral("\nNo such device."));
    // After the failed open, the key state is still off, and the log holds only the start-up line.
    EXPECT_EQ(w.trx().KeyState, ksOff);
    EXPECT_EQ(w.LogLines(), QStringList({QStringLiteral("Initializing Ravolent...")}));

    // With CmdBusy set, a further click on the caption opens no new message, so the operation does
    // not start while an exchange runs.
    w.trx().link().CmdBusy = true;
    QTest::mouseClick(w.BONOFF->LCaption(), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 1u) << "nothing while an exchange runs";
}

}  // namespace
