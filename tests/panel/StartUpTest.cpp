// The program's start: the version text, the per-user folders, the installation
// check, the main window's power-off look and caption, the close-down question, and
// the close-down that runs once whatever asks for it meanwhile.

#include <pwd.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "PanelFixture.h"
#include "Program.h"

namespace {

TEST(StartUp, VersionText) {
    // The minor and release numbers are joined after the dot without padding: (1,2,3,45) gives
    // "v1.23 build 45" and (10,0,12,7) gives "v10.012 build 7".
    EXPECT_EQ(startup::VersionText(1, 2, 3, 45), QStringLiteral("v1.23 build 45"));
    EXPECT_EQ(startup::VersionText(0, 1, 0, 0), QStringLiteral("v0.10 build 0"));
    EXPECT_EQ(startup::VersionText(10, 0, 12, 7), QStringLiteral("v10.012 build 7"));
}

TEST(StartUp, HomeFolderFallsBackToTheAccount) {
    const QByteArray saved = qgetenv("HOME");
    // The account's home folder is read from the password database, the source HomeFolder must
    // fall back to.
    const QString account = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir);
    qputenv("HOME", "/somewhere/else");
    EXPECT_EQ(startup::HomeFolder(), QStringLiteral("/somewhere/else"));
    // An empty HOME counts the same as an unset one: both fall back to the account's folder.
    qputenv("HOME", "");
    EXPECT_EQ(startup::HomeFolder(), account);
    qunsetenv("HOME");
    EXPECT_EQ(startup::HomeFolder(), account);
    qputenv("HOME", saved);
}

TEST(StartUp, UserFoldersAreCreatedOnceAndOneLevelAtATime) {
    TestHome home;
    const UserFolders f = startup::Folders(home.path(), QString());
    // ConfigDir ends with a slash and BandScansDir does not. With no data folder given, ImgDir is
    // the system path.
    EXPECT_EQ(f.ConfigDir, home.path() + QStringLiteral("/.Ravolent/"));
    EXPECT_EQ(f.BandScansDir, home.path() + QStringLiteral("/.Ravolent/BandScans"));
    EXPECT_EQ(f.ImgDir, QStringLiteral("/usr/share/Ravolent/Img/"));
    startup::CreateUserFolders(f);
    for (const QString& d : {f.ConfigDir, f.StatesDir, f.ChannelsDir, f.BandScansDir})
        EXPECT_TRUE(QFileInfo(d).isDir());

    // A second start finds them and leaves their contents alone.
    QFile keep(f.StatesDir + QStringLiteral("mine.dat"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    startup::CreateUserFolders(f);
    EXPECT_TRUE(keep.exists());

    // A home folder that does not exist is not created, nor anything below it.
    const UserFolders missing = startup::Folders(home.path() + QStringLiteral("/gone/deeper"), QString());
    startup::CreateUserFolders(missing);
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/gone")));

    // A folder reached through a symbolic link counts as there.
    const UserFolders linked = startup::Folders(home.path() + QStringLiteral("/linked"), QString());
    QDir().mkpath(home.path() + QStringLiteral("/linked"));
    // In this home, .Ravolent is a link to the first home's ConfigDir. Its subfolders already
    // exist through the link, and the link must not be replaced by a real folder.
    ASSERT_TRUE(QFile::link(f.ConfigDir, home.path() + QStringLiteral("/linked/.Ravolent")));
    startup::CreateUserFolders(linked);
    EXPECT_TRUE(QFileInfo(linked.StatesDir).isDir());
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/linked/.Ravolent")).isSymLink());
}

// ---- The installation check

struct InstallCase {
    const char* name;
    // A path relative to the copied data folder. An empty text means nothing is removed.
    const char* remove;  // a file or folder of the data folder
    // The message CheckInstallation should return; an empty text means the check passes.
    const char* message;
};

void PrintTo(const InstallCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const ColourFiles = "One or more color files were not found.\nCheck your installation.";
const char* const DocFiles = "Manual and/or license files not found.\nCheck your installation.";

// Only the English manual is required, so removing Manual-it.txt passes. A missing Img folder
// gives the colour message, because the picture check that follows the folder check fails as well.
const InstallCase installCases[] = {
    {"Complete", "", ""},
    {"NoImgFolder", "Img", ColourFiles},  // the picture check after the folder check fails too
    {"NoDocFolder", "doc", DocFiles},
    {"NoManual", "doc/Manual-en.txt", DocFiles},
    {"NoLicence", "doc/gpl-3.0.txt", DocFiles},
    {"NoYellowOnLight", "Img/on-yellow.bmp", ColourFiles},
    {"NoRedDownArrow", "Img/arrow-down-off-red.bmp", ColourFiles},
    {"TranslatedManualMissingIsFine", "doc/Manual-it.txt", ""},
};

class Installation : public ::testing::TestWithParam<InstallCase> {
  protected:
    void SetUp() override {
        // A copy of the build tree's data folder without the file of the case.
        data = home.path() + QStringLiteral("/data");
        // Only plain files are copied from Img and doc. Subfolders of either are left out of the
        // copy.
        for (const char* sub : {"Img", "doc"}) {
            QDir().mkpath(data + QLatin1Char('/') + QLatin1String(sub));
            const QDir from(BuildDataDir() + QLatin1Char('/') + QLatin1String(sub));
            for (const QString& file : from.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(from.filePath(file), data + QLatin1Char('/') + QLatin1String(sub) +
                                                                 QLatin1Char('/') + file));
        }
        // A folder is removed with its contents and a file on its own. The row with an empty
        // remove text keeps the copy complete.
        const QString victim = data + QLatin1Char('/') + QLatin1String(GetParam().remove);
        if (*GetParam().remove)
            QFileInfo(victim).isDir() ? QDir(victim).removeRecursively() : QFile::remove(victim);
    }
    TestHome home;
    QString data;
};

TEST_P(Installation, CheckGivesTheMessageOfTheLastFailure) {
    const UserFolders f = startup::Folders(home.path(), data);
    EXPECT_EQ(startup::CheckInstallation(f), QString::fromUtf8(GetParam().message));
}

TEST_P(Installation, AFailedCheckEndsTheProgramWithStatusOne) {
    const QByteArray saved = qgetenv("RAVOLENT_DATA_DIR");
    // StartProgram takes its data folder from RAVOLENT_DATA_DIR. The variable is set for this call
    // only and restored right after it.
    qputenv("RAVOLENT_DATA_DIR", data.toLocal8Bit());
    RecordingDialogs dialogs;
    ProgramStart start = StartProgram(*qApp, dialogs);
    qputenv("RAVOLENT_DATA_DIR", saved);

    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/.Ravolent/BandScans")).isDir())
        << "the folders stay";
    // For a passing row the fresh home holds no Config.xml, so the only box is the notice about
    // the missing settings file.
    if (!*GetParam().message) {
        ASSERT_NE(start.window, nullptr);
        // A first run's only box is the settings notice.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Config file not found")));
        return;
    }
    EXPECT_EQ(start.window, nullptr);
    EXPECT_EQ(start.exitStatus, 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(dialogs.messages[0].icon, UserDialogs::Icon::Error);
    // After a failed check no main window is left among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TTRP*>(top), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, Installation, ::testing::ValuesIn(installCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallationFolders, TheFileChecksReplaceTheFolderMessages) {
    TestHome home;
    UserFolders f = startup::Folders(home.path(), BuildDataDir());
    // Only the doc folder is missing; Img still points into the build tree, so the doc message is
    // the only failure.
    f.DocDir = home.path() + QStringLiteral("/nodoc/");
    // The doc folder message stands until the file check replaces it.
    EXPECT_EQ(startup::CheckInstallation(f), QString::fromUtf8(DocFiles));
    QDir().mkpath(f.DocDir);
    QFile::copy(BuildDataDir() + QStringLiteral("/doc/Manual-en.txt"),
                f.DocDir + QStringLiteral("Manual-en.txt"));
    QFile::copy(BuildDataDir() + QStringLiteral("/doc/gpl-3.0.txt"),
                f.DocDir + QStringLiteral("gpl-3.0.txt"));
    // With the doc files in place, a missing Img folder now gives the colour message.
    f.ImgDir = home.path() + QStringLiteral("/noimg/");
    EXPECT_EQ(startup::CheckInstallation(f), QString::fromUtf8(ColourFiles));
    QDir().mkpath(f.ImgDir);
    // PictureFileNames lists exactly the pictures the check looks for, so copying just these makes
    // the check pass.
    for (const QString& name : startup::PictureFileNames())
        QFile::copy(BuildDataDir() + QStringLiteral("/Img/") + name, f.ImgDir + name);
    EXPECT_TRUE(startup::CheckInstallation(f).isEmpty());
    // The doc folder is rebuilt holding only the licence. The missing manual brings back the doc
    // message.
    QDir(f.DocDir).removeRecursively();
    QDir().mkpath(f.DocDir);
    QFile::copy(BuildDataDir() + QStringLiteral("/doc/gpl-3.0.txt"),
                f.DocDir + QStringLiteral("gpl-3.0.txt"));
    EXPECT_EQ(startup::CheckInstallation(f), QString::fromUtf8(DocFiles));
}

// ---- The main window after start-up

TEST(StartUp, PowerOffLookAndCaption) {
    TestHome home;
    const UserFolders folders = startup::Folders(home.path(), BuildDataDir());
    startup::CreateUserFolders(folders);
    WriteSettingsFile(folders, DefaultSettings());
    const QByteArray saved = qgetenv("RAVOLENT_DATA_DIR");
    qputenv("RAVOLENT_DATA_DIR", BuildDataDir().toLocal8Bit());
    RecordingDialogs dialogs;
    ProgramStart start = StartProgram(*qApp, dialogs);
    qputenv("RAVOLENT_DATA_DIR", saved);
    ASSERT_NE(start.window, nullptr);
    TTRP& w = *start.window;

    // The caption joins the program name, the version text, the serial port and the speed from the
    // default settings.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ravolent ") + startup::ProgramVersionText() +
                                   QStringLiteral(" - /dev/ttyS0 / 2400"));
    EXPECT_TRUE(w.windowTitle().startsWith(QLatin1String("Ravolent v")));
    EXPECT_EQ(w.trx().KeyState, ksOff);
    // Of the 60 keys only SUPPLY ON/OFF is enabled, and every light key shows the LED-off picture.
    EXPECT_EQ(w.Keys.size(), 60u);
    for (const TJButton* k : w.Keys)
        EXPECT_EQ(k->isEnabled(), k == w.BONOFF) << k->objectName().toStdString();
    EXPECT_EQ(w.BONOFF->Caption(), QStringLiteral("SUPPLY\nON/OFF (OFF)"));
    for (const TDigitText* d : w.RXDigits) EXPECT_TRUE(d->text().trimmed().isEmpty());
    for (const TDigitText* d : w.TXDigits) EXPECT_TRUE(d->text().trimmed().isEmpty());
    EXPECT_TRUE(w.GetRXString().isEmpty());
    EXPECT_TRUE(w.GetTXString().isEmpty());
    for (const TJButton* k : w.LightKeys)
        EXPECT_EQ(k->Image()->Picture().cacheKey(), w.Pictures.LedOffPic.cacheKey())
            << k->objectName().toStdString();
    EXPECT_EQ(w.RXDigits[0]->FontColor(), QColor(255, 255, 0)) << "yellow is the default light colour";
    EXPECT_FALSE(w.MSG->isEnabled());
    EXPECT_TRUE(w.BMINUS->isHidden());
    EXPECT_FALSE(w.MenuItem(QStringLiteral("MChannels"))->isEnabled());
    EXPECT_FALSE(w.MenuItem(QStringLiteral("MOTFUN"))->isEnabled());
    EXPECT_FALSE(w.MenuItem(QStringLiteral("MStatus"))->isEnabled());
    EXPECT_TRUE(w.MenuItem(QStringLiteral("MReadHours"))->isVisible());
    EXPECT_FALSE(w.MenuItem(QStringLiteral("MSETBEEP"))->isVisible());
    EXPECT_TRUE(w.MenuItem(QStringLiteral("Mttys0"))->isChecked());
    EXPECT_TRUE(w.MenuItem(QStringLiteral("M2400B"))->isChecked());
    EXPECT_TRUE(w.MenuItem(QStringLiteral("MYellow"))->isChecked());
    EXPECT_TRUE(w.MenuItem(QStringLiteral("MMAG100"))->isChecked());
    // The flashing and repeat references start on spare keys, never shown.
    for (TJButton* spare : {w.FlashButton, w.FlashButtonTX, w.RepeatButton}) {
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(std::find(w.Keys.begin(), w.Keys.end(), spare), w.Keys.end());
        EXPECT_FALSE(spare->isVisible());
    }
    // The scan stop value starts at 75.
    EXPECT_EQ(w.Ops().ScanStop, 75);
    EXPECT_TRUE(dialogs.messages.empty());
    // Each of these names must find a child widget, because the panel code and the fixture look
    // widgets up by their object names.
    for (const char* name :
         {"BUSB", "BENTER", "BONOFF", "SCUR", "SMShape1", "SMShape20", "PMShape20", "RXFreq10H", "TXFreqDOT",
          "MSG", "SMGroupBox", "PMLabel", "LRP2", "TSHConnected", "STEP1K"})
        EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(PanelTest, SettingsSetTheCheckMarksAndThePortItem) {
    const struct {
        const char* port;
        const char* ticked;
    } ports[] = {{"/dev/ttyS0", "Mttys0"}, {"/dev/ttyS1", "Mttys1"}, {"/dev/ttyUSB0", "MCustom"}};
    for (const auto& p : ports) {
        TConfig s = DefaultSettings();
        s.radio.SerialPortName = QString::fromLatin1(p.port);
        s.radio.SerSpeed = 300;
        s.radio.InterCharDelay = 5;
        s.radio.Transceiver = 2;
        s.LEDColor = QStringLiteral("green");
        s.FontMagnification = 160;  // no such item: 100
        s.MENALL = true;
        Make(s);
        for (const char* item : {"Mttys0", "Mttys1", "MCustom"})
            EXPECT_EQ(w->MenuItem(QString::fromLatin1(item))->isChecked(),
                      QLatin1String(item) == QLatin1String(p.ticked))
                << p.port << " " << item;
        EXPECT_TRUE(w->MenuItem(QStringLiteral("M300b"))->isChecked());
        EXPECT_TRUE(w->MenuItem(QStringLiteral("MICD5"))->isChecked());
        EXPECT_TRUE(w->MenuItem(QStringLiteral("MIMMU"))->isChecked());
        EXPECT_TRUE(w->MenuItem(QStringLiteral("MGreen"))->isChecked());
        EXPECT_TRUE(w->MenuItem(QStringLiteral("MMAG100"))->isChecked());
        EXPECT_TRUE(w->MenuItem(QStringLiteral("MENALL"))->isChecked());
        // The unknown magnification falls back to 100 in the settings as well as in the menu.
        EXPECT_EQ(w->Config().FontMagnification, 100);
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - ") + QLatin1String(p.port) +
                                              QStringLiteral(" / 300")));
    }
    EXPECT_EQ(saves, 0) << "setting check marks runs no handler";

    // The items that only store a setting save it; the caption follows.
    w->MenuItem(QStringLiteral("Mttys1"))->trigger();
    w->MenuItem(QStringLiteral("M2400B"))->trigger();
    EXPECT_EQ(w->Config().radio.SerialPortName, QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(w->Config().radio.SerSpeed, 2400);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - /dev/ttyS1 / 2400")));
    w->MenuItem(QStringLiteral("MICD10"))->trigger();
    w->MenuItem(QStringLiteral("MSHOWC"))->trigger();
    // The delay and the trace add no save, so the count is still 2.
    EXPECT_EQ(saves, 2) << "the delay and the trace wait for the next save";
    EXPECT_EQ(w->Config().radio.InterCharDelay, 10);
    EXPECT_TRUE(w->Config().radio.MSHOWC);
    w->MenuItem(QStringLiteral("MALWLP"))->trigger();
    w->MenuItem(QStringLiteral("MDISU"))->trigger();
    // MALWLP and MDISU each save, which brings the count to 4. MDISU also sets the transceiver
    // type to 0.
    EXPECT_EQ(saves, 4);
    EXPECT_TRUE(w->Config().radio.MALWLP);
    EXPECT_EQ(w->Config().radio.Transceiver, 0);
}

// ---- Leaving the program

TEST_F(PanelTest, ExitAsksAndNoKeepsEverything) {
    w->show();
    dialogs.answer = UserDialogs::Answer::No;
    // The close request asks the question and is refused when the answer is No.
    EXPECT_FALSE(w->close()) << "the window never closes by itself";
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, QStringLiteral("Close program"));
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("    Really exit?    "));
    EXPECT_EQ(dialogs.questions[0].icon, UserDialogs::Icon::Question);
    // A question box closed without a choice counts as No: nothing is saved, no exit is requested,
    // and the window and its pictures stay.
    dialogs.answer = UserDialogs::Answer::Closed;
    w->MenuItem(QStringLiteral("MExit"))->trigger();
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(w->Pictures.LedOnPic.isNull());
}

TEST_F(PanelTest, ExitConfirmedSavesWhatWasLoadedAndEndsWithStatusZero) {
    // A first run: no settings file was read, no power-on loaded the last state.
    Make(std::nullopt);
    // The path is taken before the exit, because the close-down releases the window's resources.
    const QString lastState = w->Files().LastStatePath();
    dialogs.answer = UserDialogs::Answer::Yes;
    w->MExitClick();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(saves, 0) << "settings that were not read are not written";
    EXPECT_FALSE(QFile::exists(lastState)) << "no power-on loaded the last state";
    EXPECT_TRUE(w->Pictures.LedOnPic.isNull()) << "the pictures are released";

    Make(DefaultSettings());
    ASSERT_TRUE(w->Config().ConfigLoaded);
    w->Files().LastStateLoaded = true;
    w->trx().SetDefaultState();
    // The item, the setting and the running timer are set up as a power-on with status reading
    // would leave them, so the test can see the close-down stop polling.
    w->MenuItem(QStringLiteral("MStatus"))->setChecked(true);  // as a power-on and the item would leave it
    w->Config().radio.MStatus = true;
    w->Ops().Status().TStatus.start();
    w->MExitClick();
    EXPECT_EQ(exits, (std::vector<int>{0, 0}));
    EXPECT_EQ(saves, 1);
    QFile saved(lastState);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const RadioStateImage expected = encodeRadioState(w->trx().CurState);
    // The last-state file must hold exactly the byte encoding of the current state.
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected.data()), int(expected.size())));
    EXPECT_FALSE(w->Ops().Status().TStatus.isActive()) << "status polling stops first";
    EXPECT_TRUE(w->close()) << "after the close-down the window may close";
}

// A close-down runs once. Started by Exit, it may sit in a box about a failed save (the
// settings folder is gone: both saves fail); the window's close that arrives there
// starts nothing and asks nothing; a stop signal there closes that box, and the close-down
// goes on without one (nobody may be there to read it): the failures go to the log and
// standard error. So too a stop signal while the Exit question is still open; the Yes
// given afterwards adds nothing.
enum class Arrives { StopSignal, WindowClose };
enum class Where { InFailedSaveBox, InExitQuestion };

struct CloseDownOnceCase {
    const char* name;
    Arrives arrives;
    Where where;
    // The number of failed-save boxes the user sees. Only the window-close case shows both.
    std::size_t boxes;  // failed saves shown in boxes
    bool logged;        // both failures in the log and on standard error
};

void PrintTo(const CloseDownOnceCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseDownOnce : public PanelTest, public ::testing::WithParamInterface<CloseDownOnceCase> {};

TEST_P(CloseDownOnce, WhatArrivesMeanwhileStartsNoSecond) {
    const CloseDownOnceCase& c = GetParam();
    ASSERT_TRUE(w->Config().ConfigLoaded);
    w->Files().LastStateLoaded = true;
    w->trx().SetDefaultState();
    // Removing the settings folder makes both the settings save and the last-state save fail.
    ASSERT_TRUE(QDir(folders.ConfigDir).removeRecursively());
    bool arrived = false;
    bool windowClosed = false;
    // The first box or question that opens runs this once. Later boxes find arrived set and do
    // nothing, so only one stop signal or close request is sent.
    const auto arrive = [&] {
        if (arrived) return;
        arrived = true;
        if (c.arrives == Arrives::StopSignal)
            w->Power().CloseProgramUnattended();
        else
            windowClosed = w->close();
    };
    (c.where == Where::InExitQuestion ? dialogs.onAsk : dialogs.onMessage) = arrive;
    dialogs.answer = UserDialogs::Answer::Yes;
    // Standard error is captured around the whole Exit, so the failures written there can be
    // checked.
    testing::internal::CaptureStderr();
    w->MExitClick();
    const std::string errors = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(arrived);
    EXPECT_EQ(exits, std::vector<int>{0}) << "one close-down";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(dialogs.questions.size(), 1u);
    const QString configFailed = QStringLiteral("Can't write config file.");
    const QString lastStateFailed = QStringLiteral("Can't write last state file.");
    ASSERT_EQ(dialogs.messages.size(), c.boxes);
    if (c.boxes > 0) {
        EXPECT_TRUE(dialogs.messages[0].text.startsWith(configFailed));
    }
    if (c.boxes > 1) {
        EXPECT_EQ(dialogs.messages[1].text, lastStateFailed);
    }
    // A stop signal closes the single box it finds: one box and one close. A window close during a
    // box closes nothing and leaves both boxes. A stop signal during the question opens no box.
    EXPECT_EQ(dialogs.closes, c.boxes == 1 ? 1 : 0) << "a stop signal closes the box it finds";
    if (c.logged) {
        const QStringList log = w->LogLines();
        EXPECT_TRUE(log.contains(configFailed)) << log.join('|').toStdString();
        EXPECT_TRUE(log.contains(lastStateFailed));
        EXPECT_NE(errors.find("Can't write config file."), std::string::npos) << errors;
        EXPECT_NE(errors.find("Can't write last state file."), std::string::npos) << errors;
    }
    EXPECT_FALSE(windowClosed) << "the window stays until the close-down has ended";
    EXPECT_TRUE(w->Pictures.LedOnPic.isNull()) << "the close-down got to its end";
}

// In the window-close row both failures reach the user in boxes, so the log and standard error are
// not checked there.
const CloseDownOnceCase closeDownOnceCases[] = {
    {"ExitThenStopSignalInFailedSaveBox", Arrives::StopSignal, Where::InFailedSaveBox, 1, true},
    {"ExitThenWindowCloseInFailedSaveBox", Arrives::WindowClose, Where::InFailedSaveBox, 2, false},
    {"StopSignalInExitQuestionThenYes", Arrives::StopSignal, Where::InExitQuestion, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, CloseDownOnce, ::testing::ValuesIn(closeDownOnceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
