#pragma once
// The main window with its settings pointing at the simulated CU 8000, for tests that
// drive the panel against the unit.

#include "CuSimulator.h"
#include "PanelFixture.h"

class PanelLink : public PanelTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        TConfig s = DefaultSettings();
        s.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        Make(s);
    }
    // The link up and the panel as a power-on leaves it, with the default state.
    void connect() {
        CuLink& link = w->trx().link();
        ASSERT_TRUE(link.OpenPort());
        ASSERT_TRUE(link.SetLine());
        ASSERT_TRUE(link.OpenRemote());
        PowerOnWithoutPort();
        sim.clearRecord();
    }
    cusim::CuSimulator sim;
};
