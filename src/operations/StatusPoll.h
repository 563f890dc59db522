#pragma once
// The status poll: with status reading on (the menu item MStatus, the setting
// StatusReading), one status exchange (StatusExchange.h) every 500 ms, whose levels
// feed the panel's meters (SMeterLevel, PMeterLevel) and whose events are collected in
// StatusEvents for the meter tick to report (FrontPanel::ReportStatusEvents). The meter
// timer itself is the window's; both run by the panel's rule (PanelTimers.h).
//
// The band scan measures its points with TStatusTimer directly (the timer at rest).

#include <QTimer>

class FrontPanel;

class StatusPoll {
  public:
    static constexpr int PollInterval = 500;   // ms
    static constexpr int SlowestSpeed = 2400;  // baud: at 300 an exchange would not fit

    explicit StatusPoll(FrontPanel& panel);

    // TStatus: every 500 ms while the radio is on with status reading, and neither a
    // self test nor the band scan owns the exchanges.
    QTimer TStatus;

    // One status exchange. Does nothing while CmdBusy is set, while StatusOn is clear
    // (a send sets it again when it ends) or with the port closed; otherwise holds
    // CmdBusy for the exchange. Done: SMeterLevel and PMeterLevel take its levels. A
    // time-out switches status reading off: StatusOn cleared, MStatus unticked (no
    // handler runs, the setting is not saved; TStatus stops, the meter timer runs on to
    // report what was collected), "No reply, status reading disabled." logged; the
    // meters keep their last levels and the events collected so far stay.
    void TStatusTimer();

    // The menu item, after it stored its new check mark in the settings. Unticked: the
    // meter timer and TStatus stop, StatusOn cleared. Ticked at 2400 baud: both run,
    // StatusOn set. Ticked at a lower speed: "Serial speed too slow, status reading
    // disabled." and the item unticked. Then, in every case, the settings are saved and
    // the panel refreshed.
    void MStatusClick();

    // Ticks or unticks "Status reading" without running its handler (the setting in
    // memory and the menu's check mark); the timers follow.
    void SetMStatusTicked(bool ticked);

  private:
    FrontPanel& panel_;
};
