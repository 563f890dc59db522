#pragma once
// Shared pieces of the benchmarks: a link host that only counts its log lines, and
// the median of a set of measurements.

#include <algorithm>
#include <vector>

#include "LinkHost.h"

class QuietHost : public LinkHost {
  public:
    int lines = 0;
    void AddMessage(const QString&) override { ++lines; }
    void RunGUI() override {}
    void EnableLog() override {}
    int AppendLogLines(const QString&) override { return 0; }
    void AppendToLogLine(int, const QString&) override {}
    void PowerOff(bool) override {}
    void PowerOn() override {}
    void SerialLineLost() override {}
};

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
