#pragma once
// Test support for the band scan: dialogs that record what they were asked and answer
// the file dialogs from a script, and a signal profile for the simulated unit.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "BandScan.h"
#include "CuSimulator.h"
#include "UnitModel.h"
#include "UserDialogs.h"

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
    // Every box here is answered as it is asked: none stays open.
    void CloseBoxes() override {}

  private:
    static QString next(std::deque<QString>& answers) {
        if (answers.empty()) return {};
        QString path = answers.front();
        answers.pop_front();
        return path;
    }
};

// A band for the scans: a floor of 2 and three stations, at 14.003 MHz (level 15),
// 14.006 MHz (9) and 14.009 MHz (18), each falling to nothing 2 kHz away.
inline cusim::SignalProfile TestBand() {
    return {2, {{14003000, 15, 2000}, {14006000, 9, 2000}, {14009000, 18, 2000}}};
}
