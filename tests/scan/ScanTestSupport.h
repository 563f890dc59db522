#pragma once
// Test support for the band scan: the main window's status pieces as plain values,
// dialogs that record what they were asked and answer the file dialogs from a script,
// and a unit whose signal level follows the frequency it is tuned to.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "BandScan.h"
#include "CuSimulator.h"
#include "TransceiverScanRadio.h"
#include "UserDialogs.h"

// "Status reading", the status timer, the meter levels and the power count as values.
class TestStatusControls : public StatusControls {
  public:
    bool checked = false;
    bool timer = false;
    StatusLevels levels;
    unsigned generation = 0;

    void SetStatusReadingChecked(bool c) override { checked = c; }
    bool StatusTimerEnabled() const override { return timer; }
    void SetStatusTimerEnabled(bool enabled) override { timer = enabled; }
    StatusLevels Levels() const override { return levels; }
    void SetLevels(const StatusLevels& l) override { levels = l; }
    unsigned PowerGeneration() const override { return generation; }
};

// Message boxes recorded; the file dialogs answer with the next scripted path (none
// left: cancelled) and record where they started.
struct ScanDialogs : UserDialogs {
    struct FileDialog {
        QString caption, folder, proposedName, filter;
    };
    QStringList messages;
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::vector<FileDialog> fileDialogs;
    std::function<void()> onMessage;

    void ShowMessage(const QString&, const QString& text, Icon) override {
        messages.append(text);
        if (onMessage) onMessage();
    }
    Answer AskYesNo(const QString&, const QString&, Icon) override { return Answer::No; }
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override {
        fileDialogs.push_back({caption, folder, QString(), filter});
        return next(openAnswers);
    }
    QString SaveFileName(const QString& caption, const QString& folder, const QString& proposedName,
                         const QString& filter) override {
        fileDialogs.push_back({caption, folder, proposedName, filter});
        return next(saveAnswers);
    }

  private:
    static QString next(std::deque<QString>& answers) {
        if (answers.empty()) return {};
        QString path = answers.front();
        answers.pop_front();
        return path;
    }
};

// The receiver frequency (Hz) a unit that took every one of these bytes is tuned to:
// the last RX frequency ":" (or ":;") with its digits in 100 Hz, moved by every TUNE up
// ">" by the tune step of the last rate command ("w0".."w3", the programmable step from
// "242" CR digits CR).
int64_t TunedFrequency(const std::string& received);

// The program's scan radio with a unit in front of it whose signal level is a function
// of the frequency it is tuned to: before each status exchange the simulator's level is
// set from what the unit has received so far. (All earlier bytes were acknowledged, so
// the simulator has taken them.)
class ProfileRadio : public ScanRadio {
  public:
    using Profile = std::function<int(int64_t hz)>;
    ProfileRadio(ScanRadio& radio, cusim::CuSimulator& sim, Profile profile)
        : radio_(radio), sim_(sim), profile_(std::move(profile)) {}

    Send SendCommand(std::string_view c, std::string_view a) override { return radio_.SendCommand(c, a); }
    void EnableProgTuneStep() override { radio_.EnableProgTuneStep(); }
    Status TStatusTimer() override {
        const int level = profile_(TunedFrequency(sim_.received()));
        sim_.update([level](cusim::UnitModel& m) { m.signalLevel = level; });
        ++exchanges;
        if (onExchange) onExchange();
        return radio_.TStatusTimer();
    }
    int SMeterLevel() const override { return radio_.SMeterLevel(); }
    void SetProfile(Profile profile) { profile_ = std::move(profile); }
    bool StatusReading() const override { return radio_.StatusReading(); }
    void SetStatusReading(bool t) override { radio_.SetStatusReading(t); }
    bool StatusTimerEnabled() const override { return radio_.StatusTimerEnabled(); }
    void SetStatusTimerEnabled(bool e) override { radio_.SetStatusTimerEnabled(e); }
    void SetStatusOn(bool on) override { radio_.SetStatusOn(on); }
    void RestoreState() override { radio_.RestoreState(); }
    bool CmdBusy() const override { return radio_.CmdBusy(); }
    bool RadioOn() const override { return radio_.RadioOn(); }
    unsigned PowerGeneration() const override { return radio_.PowerGeneration(); }
    void RunGUI() override { radio_.RunGUI(); }
    void AddMessage(const QString& text) override { radio_.AddMessage(text); }

    int exchanges = 0;                 // status exchanges asked for
    std::function<void()> onExchange;  // runs before each of them

  private:
    ScanRadio& radio_;
    cusim::CuSimulator& sim_;
    Profile profile_;
};

// A level for every kHz: 0..20 over and over.
inline int LevelPerKilohertz(int64_t hz) {
    return static_cast<int>(hz / 1000 % 21);
}
