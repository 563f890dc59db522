#pragma once
// The program around the link for the benchmarks: the log only counts its lines, the
// power cycle does nothing; the event passes are processed or not.

#include <QCoreApplication>

#include "LinkHost.h"

class QuietHost : public LinkHost {
  public:
    explicit QuietHost(bool processEvents = false) : processEvents_(processEvents) {}
    int lines = 0;
    void AddMessage(const QString&) override { ++lines; }
    void RunGUI() override {
        if (processEvents_) QCoreApplication::processEvents();
    }
    void EnableLog() override {}
    int AppendLogLines(const QString&) override { return 0; }
    void AppendToLogLine(int, const QString&) override {}
    void PowerOff(bool) override {}
    void PowerOn() override {}
    void SerialLineLost() override {}

  private:
    bool processEvents_;
};
