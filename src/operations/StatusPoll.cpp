#include "StatusPoll.h"

#include "ConfigFile.h"
#include "FrontPanel.h"
#include "StatusExchange.h"
#include "Transceiver.h"

StatusPoll::StatusPoll(FrontPanel& panel) : panel_(panel) {
    TStatus.setInterval(PollInterval);
    QObject::connect(&TStatus, &QTimer::timeout, [this] { TStatusTimer(); });
}

void StatusPoll::SetTimerEnabled(bool on) {
    if (!on)
        TStatus.stop();
    else if (!TStatus.isActive())
        TStatus.start();
}

void StatusPoll::TStatusTimer() {
    CuLink& link = panel_.trx().link();
    // A running self test owns the line (its start stopped this timer; a refresh may
    // have started it again).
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
            SetMStatusTicked(false);
            // Nothing is polled until status reading is ticked again, which starts the
            // timer (as would the next refresh: status reading is off now).
            TStatus.stop();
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
        panel_.Display().SetMeterTimerEnabled(false);
        SetTimerEnabled(false);
        link.StatusOn = false;
    } else if (config.radio.SerSpeed >= SlowestSpeed) {
        panel_.Display().SetMeterTimerEnabled(true);
        SetTimerEnabled(true);
        link.StatusOn = true;
    } else {
        //% "Serial speed too slow, status reading disabled."
        panel_.AddMessage(qtTrId("skanti.speedtooslow"));
        SetMStatusTicked(false);
    }
    panel_.ConfigStore().SaveConfig();
    panel_.UpdatePanel();
}

void StatusPoll::SetMStatusTicked(bool ticked) {
    panel_.Config().radio.MStatus = ticked;
    panel_.Display().SetMStatusChecked(ticked);
}
