#pragma once
// Shared pieces of the panel tests: dialogs that record what they were asked and give
// scripted answers, a temporary HOME, and the main window built from the build
// tree's pictures and documents.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Config.h"
#include "ConfigFile.h"
#include "MainWindow.h"
#include "StartUp.h"
#include "UserDialogs.h"

struct RecordingDialogs : UserDialogs {
    struct Shown {
        QString title;
        QString text;
        Icon icon;
    };
    std::vector<Shown> messages;
    std::vector<Shown> questions;
    Answer answer = Answer::No;
    std::deque<Answer> answers;       // given in turn first; then `answer`
    std::function<void()> onAsk;      // runs while a question is open
    std::function<void()> onMessage;  // runs while a message is shown

    void ShowMessage(const QString& title, const QString& text, Icon icon) override {
        messages.push_back({title, text, icon});
        if (onMessage) onMessage();
    }
    Answer AskYesNo(const QString& title, const QString& text, Icon icon) override {
        questions.push_back({title, text, icon});
        if (onAsk) onAsk();
        if (answers.empty()) return answer;
        const Answer next = answers.front();
        answers.pop_front();
        return next;
    }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    int closes = 0;
    void CloseBoxes() override { ++closes; }
};

// The build tree's data folder (Img/ and doc/).
inline QString BuildDataDir() {
    return qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/share");
}

// A temporary HOME for the lifetime of the object; the previous HOME comes back after.
class TestHome {
  public:
    TestHome() : previous_(qgetenv("HOME")) { qputenv("HOME", dir_.path().toLocal8Bit()); }
    ~TestHome() { qputenv("HOME", previous_); }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// The settings of a first run.
inline TConfig DefaultSettings() {
    TConfig c;
    SetDefaultConfig(c);
    return c;
}

// Writes the settings as the per-user Config.xml, the window values as they stand (a
// hand-edited file may hold values the program would never write).
inline void WriteSettingsFile(const UserFolders& folders, const TConfig& c) {
    QByteArray doc = ConfigFile::ConfigDocument(c, WindowPlacement{});
    const auto setValue = [&doc](const char* key, int value) {
        const QByteArray open = QByteArray("<") + key + ">";
        const QByteArray close = QByteArray("</") + key + ">";
        const auto from = doc.indexOf(open) + open.size();
        doc.replace(from, doc.indexOf(close) - from, QByteArray::number(value));
    };
    setValue("MainWindowWidth", c.WindowWidthCfg);
    setValue("MainWindowHeight", c.WindowHeightCfg);
    setValue("MainWindowLeft", c.WindowLeftCfg);
    setValue("MainWindowTop", c.WindowTopCfg);
    QFile file(folders.ConfigDir + QLatin1String(ConfigFile::ConfigFileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(doc);
}

// Counts the settings saves of a window from now on.
inline void CountSaves(TTRP& w, int& saves) {
    auto after = w.ConfigStore().AfterSave;
    w.ConfigStore().AfterSave = [&saves, after] {
        ++saves;
        if (after) after();
    };
}

// Resizes a shown window so that its client area is width x height, and lets the
// resize arrive.
inline void ResizeClient(TTRP& w, int width, int height) {
    w.resize(width, height + (w.height() - w.ClientSize().height()));
    QCoreApplication::processEvents();
    ASSERT_EQ(w.ClientSize(), QSize(width, height));
}

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override { Make(DefaultSettings()); }

    // (Re)creates the window. With settings, they are written as Config.xml first and
    // read at start-up; without, there is no settings file (a first run).
    void Make(const std::optional<TConfig>& settings) {
        w.reset();
        folders = startup::Folders(home.path(), BuildDataDir());
        startup::CreateUserFolders(folders);
        QFile::remove(folders.ConfigDir + QLatin1String(ConfigFile::ConfigFileName));
        if (settings) WriteSettingsFile(folders, *settings);
        program = std::make_unique<RadioProgram>(folders, dialogs);
        w = std::make_unique<TTRP>(*program, folders, dialogs, QStringLiteral("v1.23 build 45"));
        w->ExitHook = [this](int status) { exits.push_back(status); };
        CountSaves(*w, saves);
    }

    // The panel as a power-on leaves it, without a port: normal entry state, the
    // default radio state, all controls enabled.
    void PowerOnWithoutPort() {
        w->trx().KeyState = ksNormal;
        w->trx().SetDefaultState();
        w->Power().SetRadioUp(true);
        w->EnableAllControls();
        w->Ops().UpdateTimers();
    }

    TJButton* key(const char* name) const { return w->findChild<TJButton*>(QString::fromLatin1(name)); }
    bool lit(const TJButton* k) const {
        return k->Image()->Picture().cacheKey() == w->Pictures.LedOnPic.cacheKey();
    }

    TestHome home;
    RecordingDialogs dialogs;
    UserFolders folders;
    std::unique_ptr<RadioProgram> program;
    std::unique_ptr<TTRP> w;
    std::vector<int> exits;
    int saves = 0;
};

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
