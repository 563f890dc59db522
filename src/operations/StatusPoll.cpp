#include "StatusPoll.h"

#include "ConfigFile.h"
#include "FrontPanel.h"
#include "StatusExchange.h"
#include "Transceiver.h"

StatusPoll::StatusPoll(FrontPanel& panel) : panel_(panel) {
    TStatus.setInterval(PollInterval);
    QObject::connect(&TStatus, &QTimer::timeout, [this] {
        if (!panel_.UpdateTimers().TStatus) return;
        TStatusTimer();
        // Events collected now wait for the meter tick.
        panel_.UpdateTimers();
    });
}

void StatusPoll::TStatusTimer() {
    CuLink& link = panel_.trx().link();
    // A running self test owns the line (the band scan's own exchanges come here with
    // the timer at rest, and a self test may start inside them).
    if (link.CmdBusy || panel_.SelfTestRunning) return;
    const CmdBusyScope busy(link);
    if (!link.StatusOn || !link.PortOpen()) return;

    const StatusReading reading = RunStatusExchange(link, panel_, panel_.StatusEvents);
    switch (reading.outcome) {
        case StatusReading::Outcome::Done:
            panel_.SMeterLevel = reading.signalLevel;
            panel_.PMeterLevel = reading.powerLevel;
            break;
        case StatusReading::Outcome::TimedOut:
            link.StatusOn = false;
            // Nothing is polled until status reading is ticked again; the meter tick
            // runs on until it has reported what was collected.
            SetMStatusTicked(false);
            //% "No reply, status reading disabled."
            panel_.AddMessage(qtTrId("skanti.noreply"));
            break;
        case StatusReading::Outcome::NotStarted:
        case StatusReading::Outcome::LineLost:
            // Nothing went out, or the line went away and the radio was let go.
            break;
    }
}

void StatusPoll::MStatusClick() {
    TConfig& config = panel_.Config();
    CuLink& link = panel_.trx().link();
    if (!config.radio.MStatus) {
        link.StatusOn = false;
    } else if (config.radio.SerSpeed >= SlowestSpeed) {
        link.StatusOn = true;
    } else {
        //% "Serial speed too slow, status reading disabled."
        panel_.AddMessage(qtTrId("skanti.speedtooslow"));
        SetMStatusTicked(false);
    }
    // The poll follows the tick from here, in any key state: a band scan's hold ends
    // (inside the scan's loop, once the loop is over).
    panel_.EndScanHold(FrontPanel::ScanHoldEnd::WithTheLoop);
    panel_.ConfigStore().SaveConfig();
    panel_.UpdatePanel();
}

void StatusPoll::SetMStatusTicked(bool ticked) {
    panel_.Config().radio.MStatus = ticked;
    panel_.Display().SetMStatusChecked(ticked);
    panel_.UpdateTimers();
}
