#pragma once
// Test support for the CU link: a LinkHost that records the log and the event passes
// and plays the power cycle of a reconnection, and a fixture that puts a CuLink on the
// slave side of a running CU 8000 simulator.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <thread>

#include "CuLink.h"
#include "CuSimulator.h"
#include "LinkHost.h"
#include "RadioOptions.h"

// Readable QString / QStringList in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "{";
    for (const auto& s : l) *os << "\n  \"" << s.toStdString() << '"';
    *os << " }";
}

class TestLinkHost : public LinkHost {
  public:
    QStringList log;  // one entry per log line
    int runGuiCount = 0;
    int enableLogCount = 0;
    std::function<void()> onRunGUI;  // runs inside every RunGUI pass
    CuLink* link = nullptr;          // the link the power cycle acts on
    struct PowerStep {
        bool on;          // true: powered on; false: powered off
        bool closeLink;   // the argument of the power-off
        bool openRemote;  // power-on: the result of the link opening
    };
    std::vector<PowerStep> powerSteps;

    void AddMessage(const QString& text) override { log.append(text.split(QLatin1Char('\n'))); }
    void RunGUI() override {
        ++runGuiCount;
        if (onRunGUI) onRunGUI();
    }
    void EnableLog() override { ++enableLogCount; }
    int AppendLogLines(const QString& text) override {
        log.append(text.split(QLatin1Char('\n')));
        return static_cast<int>(log.size()) - 1;
    }
    void AppendToLogLine(int index, const QString& text) override {
        if (index >= 0 && index < log.size()) log[index] += text;
    }
    // The least power cycle the reconnection needs: close the port, or reopen it and
    // open the link.
    void PowerOff(bool closeLink) override {
        if (!link) return;
        if (closeLink) link->CloseRemote();
        link->ClosePort();
        powerSteps.push_back({false, closeLink, false});
    }
    void PowerOn() override {
        if (!link) return;
        const bool opened = link->OpenPort() && link->SetLine() && link->OpenRemote();
        powerSteps.push_back({true, false, opened});
    }
    int linesLost = 0;
    void SerialLineLost() override {
        ++linesLost;
        if (link && link->PortOpen()) link->ClosePort();
    }
};

class LinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        options.SerialPortName = QString::fromStdString(sim.slavePath());
        host.link = &link;
        ASSERT_TRUE(link.OpenPort()) << link.port().errorText();
        ASSERT_TRUE(link.SetLine()) << link.port().errorText();
    }

    // The bytes the unit received, readable in failure messages. Bytes the unit does not
    // answer (the last ACK of a reply, the ACK for a DLE) may still be on their way when
    // the call returns: wait for `expected` bytes, then a little for any beyond them.
    std::string received(std::size_t expected = 0) const {
        sim.waitForReceived(expected, std::chrono::seconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return cusim::printable(sim.received());
    }
    std::string received(const std::string& expected) const { return received(expected.size()); }

    cusim::CuSimulator sim;
    RadioOptions options;
    TestLinkHost host;
    CuLink link{host, options};
};
