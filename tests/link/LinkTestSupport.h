#pragma once
// Test support for the CU link: a LinkHost that records the log and the event passes
// and plays the power cycle of a reconnection, and a fixture that puts a CuLink on the
// slave side of a running CU 8000 simulator.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>

#include "CuLink.h"
#include "CuSimulator.h"
#include "LinkHost.h"
#include "RadioOptions.h"

class TestLinkHost : public LinkHost {
  public:
    QStringList log;  // one entry per log line
    int runGuiCount = 0;
    int enableLogCount = 0;
    std::function<void()> onRunGUI;  // runs inside every RunGUI pass
    CuLink* link = nullptr;          // the link BONOFFClick power-cycles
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
    void BONOFFClick(bool closeLink) override {
        if (!link) return;
        if (link->PortOpen()) {
            if (closeLink) link->CloseRemote();
            link->ClosePort();
            powerSteps.push_back({false, closeLink, false});
        } else {
            const bool opened = link->OpenPort() && link->SetLine() && link->OpenRemote();
            powerSteps.push_back({true, false, opened});
        }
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

    // The bytes the unit received, readable in failure messages.
    std::string received() const { return cusim::printable(sim.received()); }

    cusim::CuSimulator sim;
    RadioOptions options;
    TestLinkHost host;
    CuLink link{host, options};
};
