#pragma once
// Test support for the radio operations: a PanelView that records what the operations
// ask of the panel, a host whose power-on restores the state as the program's does,
// and a fixture with a Transceiver on the slave side of a running CU 8000 simulator.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "CuSimulator.h"
#include "LinkTestSupport.h"
#include "PanelActions.h"
#include "PanelView.h"
#include "Transceiver.h"
#include "Transmission.h"

// Records every call by name (with its argument). The WIDE and INTERMEDIATE actions
// behave as the keys do: only in ksNormal with CmdBusy clear and an RX mode that has
// the filter; they send the filter holding CmdBusy and set Filter on success.
class RecordingPanel : public PanelView, public PanelActions {
  public:
    std::vector<std::string> calls;
    Transceiver* tr = nullptr;

    void UpdatePanel() override { calls.push_back("UpdatePanel"); }
    void SetActiveButtons() override { calls.push_back("SetActiveButtons"); }
    void SetAllLEDsOff() override { calls.push_back("SetAllLEDsOff"); }
    void EnableAllControls() override { calls.push_back("EnableAllControls"); }
    void DisableAllControls() override { calls.push_back("DisableAllControls"); }
    void DispRXf(bool showNow) override { calls.push_back(named("DispRXf", showNow)); }
    void DispTXf(bool showNow) override { calls.push_back(named("DispTXf", showNow)); }
    void ShowStatusDisplay(bool on) override { calls.push_back(named("ShowStatusDisplay", on)); }
    void BWIDEClick() override {
        calls.push_back("BWIDEClick");
        filterAction({modeAM, modeCW, modeMCW}, "B", filterWide);
    }
    void BINTERClick() override {
        calls.push_back("BINTERClick");
        filterAction({modeUSB, modeLSB, modeR3E, modeCW, modeMCW}, "C", filterInter);
    }
    bool HoldFlash() override {
        calls.push_back("HoldFlash");
        return false;
    }
    void ReleaseFlash() override { calls.push_back("ReleaseFlash"); }
    // The program's rule (Transmission::Settled): a transmitter off carries no
    // transmission.
    void WriteTXOn(bool on) override {
        if (!tr) return;
        tr->CurState.TXOn = on;
        tr->CurState.Transmitting =
            Transmission{.transmitting = tr->CurState.Transmitting}.Settled(on).transmitting;
    }
    void LightLamp(Lamp lamp) override {
        calls.push_back(lamp == Lamp::SPLOW ? "LightLamp(SPLOW)" : "LightLamp(SCUR)");
    }
    void SetSpkrBlinkEnabled(bool enabled) override {
        calls.push_back(named("SetSpkrBlinkEnabled", enabled));
    }
    void SetMCU920Checked(bool checked) override { calls.push_back(named("SetMCU920Checked", checked)); }
    void SetMREREADCONFEnabled(bool enabled) override {
        calls.push_back(named("SetMREREADCONFEnabled", enabled));
    }

    bool called(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }

  private:
    static std::string named(const char* name, bool arg) { return std::string(name) + (arg ? "(1)" : "(0)"); }
    void filterAction(std::initializer_list<int32_t> modes, const char* command, int32_t filter) {
        if (!tr || tr->KeyState != ksNormal || tr->link().CmdBusy) return;
        if (std::find(modes.begin(), modes.end(), tr->CurState.RXMode) == modes.end()) return;
        tr->link().CmdBusy = true;
        if (tr->link().SendCommand(command)) {
            tr->CurState.Filter = filter;
            UpdatePanel();
        }
        tr->link().CmdBusy = false;
    }
};

// The power cycle of a reconnection as the program runs it: power-on reopens the port,
// opens the link and then, when given, runs onPowerOn (the program restores the last
// state there).
class PowerCycleHost : public TestLinkHost {
  public:
    std::function<void()> onPowerOn;
    void PowerOn() override {
        TestLinkHost::PowerOn();
        if (onPowerOn) onPowerOn();
    }
};

class TransceiverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        options.SerialPortName = QString::fromStdString(sim.slavePath());
        host.link = &tr.link();
        panel.tr = &tr;
        ASSERT_TRUE(tr.link().OpenPort()) << tr.link().port().errorText();
        ASSERT_TRUE(tr.link().SetLine()) << tr.link().port().errorText();
        tr.SetDefaultState();
        tr.KeyState = ksNormal;
    }

    // The bytes the unit received, readable in failure messages.
    std::string received() const { return cusim::printable(sim.received()); }
    // The same, once at least `count` bytes came: the last ACK of a reply is not
    // answered, so it may still be on its way when the operation returns.
    std::string received(std::size_t count) const {
        sim.waitForReceived(count, std::chrono::milliseconds(500));
        return received();
    }
    static std::string printable(const std::string& bytes) { return cusim::printable(bytes); }

    cusim::CuSimulator sim;
    RadioOptions options;
    PowerCycleHost host;
    RecordingPanel panel;
    Transceiver tr{host, panel, panel, options};
};
