#pragma once
// Test support for the remote-control server: a RemoteRadio over a real Transceiver on
// the CU 8000 simulator (the link, the setters and CurState are the program's own), with
// recording stand-ins for the key operations that act as their keys do on CurState and
// on the wire; and a fixture that puts the interpreter on it.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CuCommands.h"
#include "CuSimulator.h"
#include "LinkTestSupport.h"
#include "Pump.h"
#include "RemoteInterpreter.h"
#include "RemoteRadio.h"
#include "RemoteServerState.h"
#include "TransceiverTestSupport.h"

class SimRemoteRadio : public RemoteRadio {
  public:
    SimRemoteRadio(Transceiver& tr, TestLinkHost& host) : tr_(tr), host_(host) {}

    // What the test set and what the double saw.
    std::vector<std::string> keys;  // key operations in the order called
    // The transmission as the panel's writer keeps it (Transmitting is CurState's).
    bool keyed = false;
    bool offOwed = false;
    bool offNotTaken = false;
    int transmissionWrites = 0;
    int offsNotTaken = 0;
    int sMeterLevel = 0;
    int32_t lastAGC = 0;
    bool tuneOnRemoteFreq = false;
    bool showHamlibCmds = false;
    bool followOrStatus = false;
    // Runs inside every key operation before it acts (a nested command, a power-off).
    std::function<void(const std::string& key)> duringKey;

    TRadioState& CurState() override { return tr_.CurState; }
    bool CmdBusy() const override { return tr_.link().CmdBusy; }
    void SetCmdBusy(bool busy) override { tr_.link().CmdBusy = busy; }
    bool Reconnected() const override { return tr_.link().Reconnected; }
    int SMeterLevel() const override { return sMeterLevel; }
    int32_t LastAGC() const override { return lastAGC; }
    void SetLastAGC(int32_t agc) override { lastAGC = agc; }
    unsigned PowerGeneration() const override { return tr_.link().PowerGeneration(); }
    bool GoesOn(unsigned& generation) const override { return tr_.link().GoesOn(generation); }

    Sent SendCommand(std::string_view command, std::string_view argument) override {
        return sentOf(tr_.link().SendCommand(command, argument));
    }
    Sent SetRXFreq() override { return sentOf(tr_.SetRXFreq()); }
    Sent SetTXFreq() override { return sentOf(tr_.SetTXFreq()); }
    Sent SetRXTXFreq() override { return sentOf(tr_.SetRXTXFreq()); }

    // The radio powered off and on again at once (the port closed and reopened); as the
    // panel's let-go, a transmission believed becomes an owed off.
    void PowerCycle() {
        WriteTransmission({});
        tr_.link().ClosePort();
        tr_.link().OpenPort();
        tr_.link().SetLine();
    }

    // The mode keys as the panel's keys act: ksNormal, CmdBusy clear, the key's letter held
    // under CmdBusy, then mode, filter and AGC of the key on success.
    void BUSBClick() override { modeKey("BUSBClick", cu::cmdModeUSB, modeUSB, filterNone, agcSlow); }
    void BLSBClick() override { modeKey("BLSBClick", cu::cmdModeLSB, modeLSB, filterNone, agcSlow); }
    void BAMClick() override { modeKey("BAMClick", cu::cmdModeAM, modeAM, filterNone, agcFast); }
    void BCWClick() override { modeKey("BCWClick", cu::cmdModeCW, modeCW, filterInter, agcFast); }
    void BTELEXClick() override { modeKey("BTELEXClick", cu::cmdModeTELEX, modeTELEX, filterNone, agcFast); }
    void BWIDEClick() override {
        filterKey("BWIDEClick", {modeAM, modeCW, modeMCW}, cu::cmdFilterWide, filterWide);
    }
    void BINTERClick() override {
        filterKey("BINTERClick", {modeUSB, modeLSB, modeR3E, modeCW, modeMCW}, cu::cmdFilterInter,
                  filterInter);
    }
    void BNARClick() override {
        filterKey("BNARClick", {modeCW, modeMCW}, cu::cmdFilterNarrow, filterNarrow);
    }
    void BVNARClick() override {
        filterKey("BVNARClick", {modeCW, modeMCW}, cu::cmdFilterVeryNarrow, filterVeryNarrow);
    }
    // TX TUNE: the tune command and the unit's one-character answer.
    void BTUNEClick() override {
        record("BTUNEClick");
        if (tr_.KeyState != ksNormal || tr_.link().CmdBusy) return;
        if (tr_.link().SendCommand(cu::cmdTXTune)) {
            std::string answer;
            tr_.link().GetReply(answer, cu::replyLenTXTune, std::chrono::milliseconds(2000));
        }
    }
    // TRANSMIT's own operation, over the transmission below.
    TransmitOutcome Transmit(bool on) override { return RunTransmit(*this, on, TransmitCaller::Remote); }

    // ---- What the operation asks of a radio (TransmitOperation.h), as the panel's
    // writer keeps it.
    Transmission TransmissionNow() const { return {tr_.CurState.Transmitting, keyed, offOwed, offNotTaken}; }
    // Under the panel's writer's rule (Transmission::Written).
    void WriteTransmission(const Transmission& t) {
        hold(TransmissionNow().Written(t, tr_.CurState.TXOn));
        ++transmissionWrites;
    }
    void PutBackTransmission(const Transmission& before, const Transmission& written) {
        hold(TransmissionNow().PutBack(before, written));
        ++transmissionWrites;
    }
    void EndTransmission(Transmission::End end) {
        hold(TransmissionNow().EndedBy(end));
        ++transmissionWrites;
    }
    void TransmitOffNotTaken() {
        ++offsNotTaken;
        WriteTransmission(Transmission::OffNotTaken(tr_.CurState.TXOn));
    }
    bool TXOn() const { return tr_.CurState.TXOn; }
    bool ExchangeInFlight() const { return tr_.link().ExchangeInFlight(); }
    bool Rebuilding() const { return tr_.link().Reconnecting(); }
    // As the panel's send: a radio let go in its events, a rebuilt link excused.
    TransmitSent SendTransmit(bool on, bool /*report: nothing is logged here*/) {
        unsigned generation = PowerGeneration();
        const SendResult sent = tr_.link().SendCommand(on ? cu::cmdTransmitOn : cu::cmdTransmitOff);
        if (sent.refused()) return TransmitSent::Refused;
        if (!GoesOn(generation)) return TransmitSent::LetGo;
        if (sent) return TransmitSent::Taken;
        return Reconnected() ? TransmitSent::Excused : TransmitSent::NotTaken;
    }

    bool TuneOnRemoteFreq() const override { return tuneOnRemoteFreq; }
    bool ShowHamlibCmds() const override { return showHamlibCmds; }
    bool FollowOrStatusReading() const override { return followOrStatus; }
    void AddMessage(const QString& text) override { host_.AddMessage(text); }

  private:
    void hold(const Transmission& t) {
        tr_.CurState.Transmitting = t.transmitting;
        keyed = t.keyed;
        offOwed = t.offOwed;
        offNotTaken = t.offNotTaken;
    }
    static Sent sentOf(SendResult result) {
        if (result) return Sent::Taken;
        return result.refused() ? Sent::Refused : Sent::Failed;
    }
    void record(const std::string& key) {
        keys.push_back(key);
        if (duringKey) duringKey(key);
    }
    void modeKey(const char* name, std::string_view command, int32_t mode, int32_t filter, int32_t agc) {
        record(name);
        if (tr_.KeyState != ksNormal || tr_.link().CmdBusy) return;
        tr_.link().CmdBusy = true;
        if (tr_.link().SendCommand(command)) {
            tr_.CurState.RXMode = tr_.CurState.TXMode = mode;
            tr_.CurState.Filter = filter;
            tr_.CurState.AGC = agc;
        }
        tr_.link().CmdBusy = false;
    }
    void filterKey(const char* name, std::initializer_list<int32_t> modes, std::string_view command,
                   int32_t filter) {
        record(name);
        if (tr_.KeyState != ksNormal || tr_.link().CmdBusy) return;
        if (std::find(modes.begin(), modes.end(), tr_.CurState.RXMode) == modes.end()) return;
        tr_.link().CmdBusy = true;
        if (tr_.link().SendCommand(command)) tr_.CurState.Filter = filter;
        tr_.link().CmdBusy = false;
    }

    Transceiver& tr_;
    TestLinkHost& host_;
};

// The interpreter on a Transceiver on the simulator, the radio on and idle (ksNormal,
// the default state: 14.2 MHz, USB, speaker on, full power).
class RemoteTest : public TransceiverTest {
  protected:
    // The reply texts of one message, from client port 40000.
    std::vector<std::string> ask(std::string_view message) {
        const RemoteReply reply = interpreter.ParseRemoteCommand(
            QByteArrayView(message.data(), static_cast<qsizetype>(message.size())), 40000);
        lastClose = reply.closeConnection;
        std::vector<std::string> lines;
        for (const QByteArray& line : reply.lines) lines.push_back(line.toStdString());
        return lines;
    }
    // The bytes the unit received since the last call, without the ACKs of replies.
    std::string unitGot() {
        // The last ACK of a reply is not answered: give it time to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::string all = sim.received();
        std::string fresh = all.substr(std::min(seen_, all.size()));
        seen_ = all.size();
        std::erase(fresh, '\x06');
        return fresh;
    }

    SimRemoteRadio radio{tr, host};
    RemoteServerState server;
    RemoteInterpreter interpreter{radio, server};
    bool lastClose = false;

  private:
    std::size_t seen_ = 0;
};
