// The self tests from a given test number: the two items of "Other functions" that
// start the number's entry, ENTER that starts the test there through the self tests'
// readers, and ENTER as the step key of a manual test.

#include "DigitRules.h"
#include "EntryShared.h"

namespace {

constexpr double SelfTestRestartSecs = 7;

void invalidTestNumber(FrontPanel& panel) {
    //% "Start test number invalid."
    panel.AddMessage(qtTrId("skanti.invalidtestnum"));
}

}  // namespace

void EntryMachine::startTestFromEntry(int state) {
    if (scanningOrLinkBusy()) return;
    // The entry state stops the status poll and the meters (the panel's timer rule).
    if (state == ksManTestFromNum) panel_.Display().DisableAllButtons();
    //% "Enter start test number."
    startRXEntry(state, qtTrId("skanti.entertestnum"));
}

void EntryMachine::MTESTFMAUTOClick() {
    startTestFromEntry(ksAutoTestFromNum);
}
void EntryMachine::MTESTFMMANClick() {
    startTestFromEntry(ksManTestFromNum);
}

void EntryMachine::enterManTestStep() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    const SendResult sent = link.SendCommand(cu::cmdEnter);
    if (sent)
        ManTestEnterFlag = true;
    else
        reportFailure(sent);
    // The test ends at its next step; the reader ends the state with it.
    if (!sent.refused() && trx.KeyState != ksOff) trx.KeyState = ksNormal;
}

SendResult EntryMachine::sendTestStart(std::string_view command, const QString& number,
                                       unsigned& generation) {
    CuLink& link = panel_.trx().link();
    // An empty number is none: nothing goes to the unit.
    const SendResult sent = number.isEmpty()
                                ? SendResult(SendResult::Outcome::Failed)
                                : link.SendCommand(command, entry::withEnter(entry::utf8(number)));
    if (link.GoesOn(generation) && !sent) invalidTestNumber(panel_);
    return sent;
}

void EntryMachine::enterAutoTestFrom() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    const QString number = RXEntry;
    trx.KeyState = ksAutoTestFrom;
    panel_.SetActiveButtons();
    const SendResult sent = sendTestStart(cu::cmdSelfTestFromAuto, number, generation);
    if (!link.GoesOn(generation)) return;
    if (sent && SelfTests.Auto) {
        const bool ended = SelfTests.Auto(static_cast<int>(DigitRules::Value(number)));
        if (panel_.Power().Closing()) return;
        // The run ended and the unit let the link go: the radio is taken again.
        if (ended && !link.PortOpen()) {
            panel_.Power().PowerOn();
            return;
        }
        if (!link.GoesOn(generation)) return;
    }
    panel_.DispRXf(false);
    trx.KeyState = ksNormal;
}

void EntryMachine::enterManTestFrom() {
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    unsigned generation = link.PowerGeneration();
    const QString number = RXEntry;
    const SendResult sent = sendTestStart(cu::cmdSelfTestFromMan, number, generation);
    if (!link.GoesOn(generation)) return;
    if (!sent) {
        panel_.DispRXf(false);
        return;
    }
    trx.KeyState = ksManTestFrom;
    panel_.SetActiveButtons();
    if (!SelfTests.Manual) {
        panel_.DispRXf(false);
        trx.KeyState = ksNormal;
        return;
    }
    const bool ended = SelfTests.Manual(static_cast<int>(DigitRules::Value(number)));
    if (panel_.Power().Closing()) return;
    if (!ended) {
        if (!link.GoesOn(generation)) {
            // The reader let the radio go (a time-out): the state follows.
            if (!link.PortOpen()) trx.KeyState = ksOff;
            return;
        }
        if (!link.Reconnected) commandFailed();
        panel_.DispRXf(false);
        trx.KeyState = ksNormal;
        return;
    }
    // The unit restarts after the test: the radio is let go and taken again.
    if (link.PortOpen()) panel_.Power().PowerOff(true);
    {
        const CmdBusyScope busy(link);
        link.WaitTimeSecs(SelfTestRestartSecs, QString(), true);
    }
    if (panel_.Power().Closing() || link.PortOpen()) return;
    panel_.Power().PowerOn();
}
