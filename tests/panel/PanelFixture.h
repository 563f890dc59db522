#pragma once
// Shared pieces of the panel tests: dialogs that record what they were asked and give
// scripted answers, a temporary HOME, and the main window built from the build
// tree's pictures and documents.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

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

    void ShowMessage(const QString& title, const QString& text, Icon icon) override {
        messages.push_back({title, text, icon});
    }
    Answer AskYesNo(const QString& title, const QString& text, Icon icon) override {
        questions.push_back({title, text, icon});
        return answer;
    }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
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

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override { Make(PanelSettings{}); }

    // (Re)creates the window with the settings given.
    void Make(const PanelSettings& settings) {
        w.reset();
        folders = startup::Folders(home.path(), BuildDataDir());
        startup::CreateUserFolders(folders);
        w = std::make_unique<TTRP>(settings, folders, dialogs, QStringLiteral("v1.23 build 45"));
        w->ExitHook = [this](int status) { exits.push_back(status); };
        w->SaveConfigHook = [this](TTRP&) { ++saves; };
    }

    // The panel as a power-on leaves it, without a port: normal entry state, the
    // default radio state, all controls enabled.
    void PowerOnWithoutPort() {
        w->trx().KeyState = ksNormal;
        w->trx().SetDefaultState();
        w->EnableAllControls();
    }

    TJButton* key(const char* name) const { return w->findChild<TJButton*>(QString::fromLatin1(name)); }
    bool lit(const TJButton* k) const {
        return k->Image()->Picture().cacheKey() == w->Pictures.LedOnPic.cacheKey();
    }

    TestHome home;
    RecordingDialogs dialogs;
    UserFolders folders;
    std::unique_ptr<TTRP> w;
    std::vector<int> exits;
    int saves = 0;
};

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
