#pragma once
// Test doubles and fixtures shared by the settings tests: recording dialogs, log, panel
// and state-file host, a per-test home folder and a file-size limit that makes writes
// fail part-way the way a full disk does.

#include <sys/resource.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <deque>

#include "LinkHost.h"
#include "PanelActions.h"
#include "PanelView.h"
#include "StateFiles.h"
#include "UserDialogs.h"
#include "UserFolders.h"

// Records every box and file dialog; answers from scripts (Yes / empty path when the
// script has run out).
class RecordingDialogs : public UserDialogs {
  public:
    struct Box {
        QString title;
        QString text;
        Icon icon;
    };
    struct FileDialog {
        QString caption, folder, proposedName, filter;
    };

    void ShowMessage(const QString& title, const QString& text, Icon icon) override {
        boxes.push_back({title, text, icon});
    }
    Answer AskYesNo(const QString& title, const QString& text, Icon icon) override {
        questions.push_back({title, text, icon});
        if (answers.empty()) return Answer::Yes;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override {
        fileDialogs.push_back({caption, folder, QString(), filter});
        return nextPath();
    }
    QString SaveFileName(const QString& caption, const QString& folder, const QString& proposedName,
                         const QString& filter) override {
        fileDialogs.push_back({caption, folder, proposedName, filter});
        return nextPath();
    }
    // Every box here is answered as it is asked: none stays open.
    void CloseBoxes() override {}

    QStringList boxTexts() const {
        QStringList texts;
        for (const Box& b : boxes) texts << b.text;
        return texts;
    }

    QList<Box> boxes;
    QList<Box> questions;
    QList<FileDialog> fileDialogs;
    std::deque<Answer> answers;
    std::deque<QString> paths;

  private:
    QString nextPath() {
        if (paths.empty()) return QString();
        QString p = paths.front();
        paths.pop_front();
        return p;
    }
};

class RecordingLinkHost : public LinkHost {
  public:
    void AddMessage(const QString& text) override { messages << text; }
    void RunGUI() override { ++runGUI; }
    void EnableLog() override {}
    int AppendLogLines(const QString& text) override {
        messages << text;
        return static_cast<int>(messages.size()) - 1;
    }
    void AppendToLogLine(int, const QString&) override {}
    void PowerOff(bool) override {}
    void PowerOn() override {}
    void SerialLineLost() override {}

    QStringList messages;
    int runGUI = 0;
};

class RecordingPanel : public PanelView, public PanelActions {
  public:
    void UpdatePanel() override { calls << QStringLiteral("UpdatePanel"); }
    void SetActiveButtons() override { calls << QStringLiteral("SetActiveButtons"); }
    void SetAllLEDsOff() override { calls << QStringLiteral("SetAllLEDsOff"); }
    void EnableAllControls() override { calls << QStringLiteral("EnableAllControls"); }
    void DisableAllControls() override { calls << QStringLiteral("DisableAllControls"); }
    void DispRXf(bool) override {}
    void DispTXf(bool) override {}
    void ShowStatusDisplay(bool) override {}
    void BWIDEClick() override { calls << QStringLiteral("BWIDEClick"); }
    void BINTERClick() override { calls << QStringLiteral("BINTERClick"); }
    bool HoldFlash() override { return false; }
    void ReleaseFlash() override {}
    void WriteTXOn(bool) override {}  // the state files never switch the transmitter
    void LightLamp(Lamp) override {}
    void SetSpkrBlinkEnabled(bool) override {}
    void SetMCU920Checked(bool) override {}
    void SetMREREADCONFEnabled(bool) override {}

    QStringList calls;
};

// The main window's side of the state files. The restore records the KeyState it found
// and may leave another one (a channel state sets ksChanMode).
class RecordingStateHost : public StateFilesHost {
  public:
    explicit RecordingStateHost(int& keyState) : keyState_(keyState) {}
    void RestoreState() override {
        keyStatesAtRestore << keyState_;
        if (keyStateAfterRestore >= 0) keyState_ = keyStateAfterRestore;
    }
    void SetLastAGC(int32_t agc) override { lastAGC = agc; }
    void ShowChannels(const QList<ChannelItem>& items) override { shownChannels << items; }
    void ShowOwnKeyCaptions(const QString& c500, const QString& c2182) override {
        captions << (c500 + QLatin1Char('|') + c2182);
    }

    QList<int> keyStatesAtRestore;
    int keyStateAfterRestore = -1;
    int32_t lastAGC = -1;
    QList<QList<ChannelItem>> shownChannels;
    QStringList captions;

  private:
    int& keyState_;
};

// A temporary home folder with the per-user folders made, HOME pointing at it.
class TempHome {
  public:
    TempHome() {
        qputenv("HOME", dir.path().toUtf8());
        folders = UserFolders::ForHome(dir.path());
        QDir().mkpath(folders.StatesDir);
        QDir().mkpath(folders.ChannelsDir);
    }
    QTemporaryDir dir;
    UserFolders folders;
};

// While alive, no file may grow beyond bytes: a write past it fails (as on a full disk)
// instead of raising SIGXFSZ. Even root is held to it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The names in folder, hidden ones included (to see that no temporary file was left).
inline QStringList folderEntries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
