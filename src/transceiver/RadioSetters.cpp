// Radio setters: one command each, with CmdBusy held around the send so that the
// status poll and the keys stay away from the link meanwhile.
#include "RadioSetters.h"

#include <cstdlib>

#include "CuCommands.h"
#include "LinkHost.h"
#include "Transceiver.h"

std::string FrequencyArgument(int32_t hz) {
    if (hz <= 0) return {};
    std::string digits = std::to_string(hz / 100);
    // Six digits is all the unit reads: a larger value is no frequency of the unit's.
    if (digits.size() > 6) return {};
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    digits.append(cu::cmdEnter);
    return digits;
}

std::string BFOArgument(int32_t hz) {
    // Division first: the magnitude of hz div 100 always fits, also for INT32_MIN.
    const int32_t v = hz / 100;
    std::string digits = std::to_string(std::abs(v));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return (v >= 0 ? "+" : "-") + digits + std::string(cu::cmdEnter);
}

std::optional<int32_t> BFOReplyHz(std::string_view reply) {
    if (reply.size() != 3 || (reply[0] != '+' && reply[0] != '-')) return std::nullopt;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(reply[1]) || !digit(reply[2])) return std::nullopt;
    const int32_t v = (reply[1] - '0') * 10 + (reply[2] - '0');
    return (reply[0] == '-' ? -v : v) * 100;
}

void Transceiver::LogCommandFailed(bool runGUI) {
    //% "Command failed."
    host_.AddMessage(qtTrId("skanti.commandfailed"));
    if (runGUI) host_.RunGUI();
}

void Transceiver::ReportFailure(bool runGUI) {
    if (!link_.Reconnected && !link_.LastRefused()) LogCommandFailed(runGUI);
}

SendResult Transceiver::SendReported(std::string_view command, std::string_view argument, bool runGUI) {
    const SendResult sent = link_.SendCommand(command, argument);
    if (!sent) ReportFailure(runGUI);
    return sent;
}

SendResult Transceiver::SendHoldingBusy(std::string_view command, const std::string& argument) {
    const CmdBusyScope busy(link_);
    if (argument.empty()) {
        // Nothing fit to send (a channel value, no mode chosen): a failure of our own,
        // not one the link excused by rebuilding itself.
        link_.Reconnected = false;
        return SendResult::Outcome::Failed;
    }
    return link_.SendCommand(command, argument);
}

SendResult Transceiver::SetRXFreq() {
    return SendHoldingBusy(cu::cmdRX, FrequencyArgument(CurState.RXFreq));
}

SendResult Transceiver::SetTXFreq() {
    return SendHoldingBusy(cu::cmdTX, FrequencyArgument(CurState.TXFreq));
}

SendResult Transceiver::SetRXTXFreq() {
    return SendHoldingBusy(cu::cmdRXTX, FrequencyArgument(CurState.RXFreq));
}

SendResult Transceiver::SetRXMode() {
    return SendHoldingBusy(cu::cmdRX,
                           RXModeCmd.empty() ? std::string() : RXModeCmd + std::string(cu::cmdEnter));
}

SendResult Transceiver::SetTXMode() {
    return SendHoldingBusy(cu::cmdTX,
                           TXModeCmd.empty() ? std::string() : TXModeCmd + std::string(cu::cmdEnter));
}

void Transceiver::SetLowPower() {
    const CmdBusyScope busy(link_);
    bool sent = link_.SendCommand(cu::cmdPowerLow);
    if (!sent && link_.Reconnected) {
        // The power cycle brought the radio to the saved state, with the saved power
        // level, which CurState now holds. Ask for LOW once more so that the panel and
        // the radio agree either way.
        link_.CmdBusy = true;
        sent = link_.SendCommand(cu::cmdPowerLow);
    }
    if (sent)
        CurState.PowerLevel = powerLow;
    else
        ReportFailure(false);
}

void Transceiver::EnableProgTuneStep() {
    const CmdBusyScope busy(link_);
    if (link_.SendCommand(cu::cmdOptionReg, "16\r")) {
        //% "Programmable tune step enabled."
        host_.AddMessage(qtTrId("skanti.progtunestepen"));
    } else {
        ReportFailure(false);
    }
}
