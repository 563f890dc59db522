// The small windows of the Options and Help menus: the port name (with and without
// "/dev", a full path), the about box, the licence text, the manual in the chosen
// language, and their sizing by the font magnification.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "AboutBox.h"
#include "CuSimulator.h"
#include "LicenceWindow.h"
#include "ManualLanguage.h"
#include "ManualWindow.h"
#include "PanelFixture.h"
#include "PortNameDialog.h"
#include "SecondaryWindows.h"
#include "SmallWindow.h"

namespace {

QString textOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ---- The port name

TEST(PortName, DevIsPutInFrontUnlessTheNameHoldsIt) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyACM0", "/dev/ttyACM0"},
        {"/dev/ttyS0", "/dev/ttyS0"},
        {"serial/by-id/usb-FTDI", "/dev/serial/by-id/usb-FTDI"},
        {"pts/3", "/dev/pts/3"},
        {"/home/me/devices/pty", "/home/me/devices/pty"},  // "/devices" holds "/dev"
        {"/tmp/dev/pts7", "/tmp/dev/pts7"},                // "/dev" anywhere
        {"/tmp/ravolent/cu8000", "/tmp/ravolent/cu8000"},  // a full path
        {"/", "/"},
        {"tmp/cu8000", "/dev/tmp/cu8000"},  // a relative name is under /dev
        {"", "/dev/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFSerPort::PortNameFromText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.name))
            << c.typed;
}

class SmallWindows : public PanelTest {
  protected:
    SecondaryWindows& windows() { return w->Windows(); }
    void trigger(const char* item) {
        w->MenuItem(QString::fromLatin1(item))->trigger();
        QCoreApplication::processEvents();
    }
};

TEST_F(SmallWindows, CustomPortShowsTheNameAndSavesTheNewOne) {
    TFSerPort& port = *windows().FSerPort;
    trigger("MCustom");
    ASSERT_TRUE(port.isVisible());
    EXPECT_EQ(port.windowTitle(), QStringLiteral("Enter port name:"));
    EXPECT_EQ(port.ESer->text(), QStringLiteral("/dev/ttyS0"));
    EXPECT_TRUE(w->MenuItem(QStringLiteral("MCustom"))->isChecked());

    port.ESer->setText(QStringLiteral("ttyUSB0"));
    QTest::keyClick(port.ESer, Qt::Key_Return);
    EXPECT_FALSE(port.isVisible());
    EXPECT_EQ(w->Config().radio.SerialPortName, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - /dev/ttyUSB0 / 2400")));
    TConfig onDisk;
    ConfigFile(onDisk, folders, dialogs).ReadConfig();
    EXPECT_EQ(onDisk.radio.SerialPortName, QStringLiteral("/dev/ttyUSB0"));

    // The same editing confirmed again (the focus leaving the field) changes nothing.
    port.BOKClick();
    EXPECT_EQ(saves, 1);

    // Opened again: the present name; a name with "/dev" stays as typed.
    trigger("MCustom");
    EXPECT_EQ(port.ESer->text(), QStringLiteral("/dev/ttyUSB0"));
    port.ESer->setText(QStringLiteral("/dev/ttyACM0"));
    port.BOK->click();
    EXPECT_EQ(w->Config().radio.SerialPortName, QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(saves, 2);

    // Closed through the window manager: nothing is taken.
    trigger("MCustom");
    port.ESer->setText(QStringLiteral("ttyS1"));
    port.close();
    EXPECT_FALSE(port.isVisible());
    EXPECT_EQ(w->Config().radio.SerialPortName, QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(saves, 2);
}

// A full path, here the link to the simulated unit's pseudo-terminal that the try-it
// set-up makes, is taken as typed, and SUPPLY ON/OFF then brings the radio up on it.
TEST_F(SmallWindows, FullPathOfAPortLinkIsTakenAsTyped) {
    cusim::CuSimulator sim;
    ASSERT_TRUE(sim.start()) << sim.error();
    const QString link = home.path() + QStringLiteral("/cu8000");
    ASSERT_TRUE(QFile::link(QString::fromStdString(sim.slavePath()), link));
    ASSERT_FALSE(link.contains(QLatin1String("/dev")));

    TFSerPort& port = *windows().FSerPort;
    trigger("MCustom");
    port.ESer->setText(link);
    QTest::keyClick(port.ESer, Qt::Key_Return);
    EXPECT_EQ(w->Config().radio.SerialPortName, link);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - ") + link + QStringLiteral(" / 2400")))
        << w->windowTitle().toStdString();

    w->show();
    w->BONOFF->Click();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    ASSERT_FALSE(w->LogLines().isEmpty());
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Ready!"));
    EXPECT_TRUE(w->trx().link().PortOpen());
    w->BONOFF->Click();
    EXPECT_FALSE(w->trx().link().PortOpen());
}

// ---- The about box

TEST_F(SmallWindows, AboutBoxShowsTheVersionAndKeepsItsSize) {
    w->Config().FontMagnification = 200;
    TFAbout& about = *windows().FAbout;
    trigger("MABOUT");
    ASSERT_TRUE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Ravolent"));
    EXPECT_EQ(about.size(), QSize(380, 262)) << "not scaled";
    // No contact line: the project has no address of its own to give.
    const QStringList lines = about.LVERSION->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("v1.23 build 45")) << "the caption's version text";
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Copyright")));
    EXPECT_EQ(TFAbout::AboutText(QStringLiteral("v1.23 build 45")),
              QStringLiteral("v1.23 build 45\n") + qtTrId("skanti.copyrightst"));

    // Chosen again: the same window, brought to the front.
    trigger("MABOUT");
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(w->findChildren<TFAbout*>().size(), 1);
    about.BOK->click();
    EXPECT_FALSE(about.isVisible());
}

namespace {

// Where a label's text shows in its window: laid out as the label lays it out.
QRect shownTextOf(const QLabel& label) {
    return QFontMetrics(label.font())
        .boundingRect(label.contentsRect(), int(label.alignment()) | Qt::TextWordWrap, label.text())
        .translated(label.pos());
}

}  // namespace

// Each text of the about box fits its label whole, and the texts below the logo stand
// apart: the bottom of one at least MinGap pixels above the top of the next.
TEST_F(SmallWindows, AboutBoxTextsFitTheirLabelsWithRoomBetween) {
    constexpr int MinGap = 4;
    TFAbout& about = *windows().FAbout;
    trigger("MABOUT");
    ASSERT_TRUE(about.isVisible());
    const auto label = [&](const char* name) { return about.findChild<QLabel*>(QString::fromLatin1(name)); };
    ASSERT_NE(label("Image1"), nullptr);
    ASSERT_NE(label("LNAME"), nullptr);
    EXPECT_LE(shownTextOf(*label("LNAME")).height(), label("LNAME")->height());
    int above = std::max(label("Image1")->geometry().bottom(), label("LNAME")->geometry().bottom()) + 1;
    for (const char* name : {"LDESC", "LVERSION", "LTRASLATOR", "LDISCLAIMER"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(label(name), nullptr);
        const QRect text = shownTextOf(*label(name));
        EXPECT_LE(text.height(), label(name)->contentsRect().height()) << "the text needs " << text.height();
        EXPECT_GE(text.top() - above, MinGap) << "text at " << text.top() << ", the one above ends at " << above;
        above = text.bottom() + 1;
    }
    EXPECT_GE(about.BOK->y() - above, MinGap) << "above OK";
}

// ---- The licence and the manual

// Every line of the manual shows whole: no horizontal scrolling, at 100 % and larger.
TEST_F(SmallWindows, ManualLinesFitItsWindow) {
    TFMAN& man = *windows().FMAN;
    for (int magnification : {100, 150}) {
        SCOPED_TRACE(magnification);
        man.hide();
        w->Config().FontMagnification = magnification;
        trigger("MMAN");
        ASSERT_TRUE(man.isVisible());
        // Laid out to its end, so the widest line is known to the scroll bar.
        man.Memo->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
        man.Memo->moveCursor(QTextCursor::Start);
        QCoreApplication::processEvents();
        EXPECT_EQ(man.Memo->horizontalScrollBar()->maximum(), 0) << "the window is " << man.width() << " wide";
    }
}

TEST_F(SmallWindows, LicenceAndManualShowTheirFilesAndScale) {
    TFGNU& gnu = *windows().FGNU;
    TFMAN& man = *windows().FMAN;
    trigger("MGNULIC");
    ASSERT_TRUE(gnu.isVisible());
    EXPECT_EQ(gnu.windowTitle(), QStringLiteral("GNU General Public License"));
    const QString licence = textOf(folders.DocDir + QStringLiteral("gpl-3.0.txt"));
    ASSERT_FALSE(licence.isEmpty());
    EXPECT_EQ(gnu.Memo->toPlainText(), licence);
    EXPECT_TRUE(gnu.Memo->isReadOnly());
    EXPECT_EQ(gnu.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    gnu.BOK->click();
    EXPECT_FALSE(gnu.isVisible());

    trigger("MMAN");
    ASSERT_TRUE(man.isVisible());
    EXPECT_EQ(man.windowTitle(), QStringLiteral("The Ravolent manpage"));
    EXPECT_FALSE(man.Memo->toPlainText().isEmpty());
    man.close();
    EXPECT_FALSE(man.isVisible()) << "closing hides it";

    // With magnification 200: twice the size and the font, centred on the screen.
    EXPECT_EQ(gnu.DesignSize(), QSize(680, 360));
    const QSize design = man.DesignSize();
    EXPECT_GE(design.width(), 680) << "as wide as its longest line needs";
    EXPECT_EQ(design.height(), 360);
    w->Config().FontMagnification = 200;
    trigger("MMAN");
    const QSize screen = man.screen()->geometry().size();
    EXPECT_EQ(man.size(), design * 2);
    EXPECT_EQ(man.Memo->font().pixelSize(), 28);
    // (Wider than the offscreen screen: its platform keeps the left edge near 0.)
    EXPECT_EQ(man.y(), (screen.height() - 720) / 2);
    // Shown again at 100: back to the design values.
    man.hide();
    w->Config().FontMagnification = 100;
    trigger("MMAN");
    EXPECT_EQ(man.size(), design);
    EXPECT_EQ(man.Memo->font().pixelSize(), 14);
    EXPECT_EQ(man.pos(), QPoint((screen.width() - design.width()) / 2, (screen.height() - 360) / 2));

    // The port-name dialog follows the same rule.
    w->Config().FontMagnification = 150;
    trigger("MCustom");
    EXPECT_EQ(windows().FSerPort->size(), QSize(414, 102));
    EXPECT_EQ(windows().FSerPort->ESer->font().pixelSize(), 28);

    // The hidden beeper item opens nothing.
    for (TSmallWindow* win : w->findChildren<TSmallWindow*>()) win->hide();
    w->MenuItem(QStringLiteral("MSETBEEP"))->trigger();
    for (TSmallWindow* win : w->findChildren<TSmallWindow*>())
        EXPECT_FALSE(win->isVisible()) << win->objectName().toStdString();
}

TEST_F(SmallWindows, EachSmallWindowIsBuiltTheFirstTimeItsItemIsChosen) {
    EXPECT_TRUE(w->findChildren<TSmallWindow*>().isEmpty());
    const struct {
        const char* item;
        QStringList built;  // the windows there afterwards
    } items[] = {
        {"MABOUT", {QStringLiteral("FAbout")}},
        {"MGNULIC", {QStringLiteral("FAbout"), QStringLiteral("FGNU")}},
        // The state manager with its rename and copy dialogs.
        {"MMANST",
         {QStringLiteral("FAbout"), QStringLiteral("FGNU"), QStringLiteral("FNEWN"), QStringLiteral("FCOPY"),
          QStringLiteral("UMGR")}},
        {"MMANCH",
         {QStringLiteral("FAbout"), QStringLiteral("FGNU"), QStringLiteral("FNEWN"), QStringLiteral("FCOPY"),
          QStringLiteral("UMGR")}},
    };
    for (const auto& c : items) {
        trigger(c.item);
        QStringList names;
        for (const TSmallWindow* win : w->findChildren<TSmallWindow*>()) names << win->objectName();
        names.sort();
        QStringList expected = c.built;
        expected.sort();
        EXPECT_EQ(names, expected) << c.item;
    }
}

struct LanguageCase {
    const char* name;
    QStringList arguments;
    LanguageEnvironment environment;
    const char* language;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

const LanguageCase languageCases[] = {
    {"NothingSet", {}, {}, ""},
    {"LangOfTheEnvironment", {}, {"", "", "de_DE.UTF-8"}, "de"},
    {"LcAllFirst", {}, {"fr_FR.UTF-8", "it_IT", "de_DE"}, "fr"},
    {"LcMessagesBeforeLang", {}, {"", "it_IT", "de_DE"}, "it"},
    {"LangC", {}, {"", "", "C"}, "C"},
    {"LangEqualsCode", {"--lang=it"}, {"", "", "de_DE"}, "it"},
    {"LangEqualsLongCode", {"--lang=pt_BR"}, {}, "pt"},
    {"DashLAndCode", {"-l", "it"}, {"", "", "de_DE"}, "it"},
    {"DashDashLangAndCode", {"--lang", "it"}, {}, "it"},
    // Only the one-argument and two-argument forms count.
    {"ThreeArguments", {"-l", "it", "x"}, {"", "", "de_DE"}, "de"},
    {"OtherOption", {"-style", "fusion"}, {"", "", "de_DE"}, "de"},
    {"LangEqualsThenMore", {"--lang=it", "es"}, {}, "es"},
};

class ManualChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ManualChoice, LanguageFromEnvironmentAndCommandLine) {
    EXPECT_EQ(ManualLanguage(GetParam().arguments, GetParam().environment),
              QString::fromLatin1(GetParam().language));
}

INSTANTIATE_TEST_SUITE_P(Manual, ManualChoice, ::testing::ValuesIn(languageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Manual, TheChosenLanguageOrEnglish) {
    TestHome home;
    const QString doc = home.path() + QStringLiteral("/doc/");
    QDir().mkpath(doc);
    for (const char* lang : {"en", "it"}) {
        QFile f(doc + QStringLiteral("Manual-%1.txt").arg(QLatin1String(lang)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Manual ") + lang + "\n\tindented\n");
    }
    // A text outside the documents folder that a crafted code could reach.
    QFile outside(home.path() + QStringLiteral("/secret.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();

    EXPECT_EQ(ManualPath(doc, QStringLiteral("it")), doc + QStringLiteral("Manual-it.txt"));
    for (const char* code : {"de", "C", "", "../secret", "x/../../secret"})
        EXPECT_EQ(ManualPath(doc, QString::fromLatin1(code)), doc + QStringLiteral("Manual-en.txt")) << code;
    EXPECT_FALSE(UsableManualLanguage(QStringLiteral("../x")));

    // The window shows the file as it is, tabs included.
    TFMAN italian(nullptr, doc, QStringLiteral("it"), [] { return 100; });
    EXPECT_EQ(italian.File(), doc + QStringLiteral("Manual-it.txt"));
    EXPECT_EQ(italian.Memo->toPlainText(), QStringLiteral("Manual it\n\tindented\n"));
    TFMAN german(nullptr, doc, QStringLiteral("de"), [] { return 100; });
    EXPECT_EQ(german.Memo->toPlainText(), QStringLiteral("Manual en\n\tindented\n"));
}

}  // namespace
