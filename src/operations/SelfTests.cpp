// The self tests. The readers talk to the port directly: while the unit's test program
// runs, the line carries its result stream, not the acknowledged command exchange.

#include "SelfTests.h"

#include <QString>
#include <initializer_list>
#include <thread>

#include "CuCommands.h"
#include "EntryMachine.h"
#include "FrontPanel.h"
#include "RawExchange.h"
#include "Transceiver.h"

using namespace std::chrono_literals;

namespace {

constexpr uint8_t ACK = 0x06;
constexpr int DLE = 0x10;
constexpr std::size_t RecordLength = 4;  // two characters of number, two of result
// The manual test's wait for a key sleeps this long between event passes.
constexpr auto KeyWaitStep = 5ms;

// format with each "%s" replaced, in order, by the next of texts (as plain text).
QString formatS(QString format, std::initializer_list<QString> texts) {
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = format.indexOf(QLatin1String("%s"), from);
        if (at < 0) break;
        format.replace(at, 2, text);
        from = at + text.size();
    }
    return format;
}

// FrontPanel::SelfTestRunning for the lifetime of a run; the panel's timers follow
// (the status poll, the meters and the deferred follow rest while it is set).
class RunningFlag {
  public:
    explicit RunningFlag(FrontPanel& panel) : panel_(panel) {
        panel_.SelfTestRunning = true;
        panel_.UpdateTimers();
    }
    ~RunningFlag() {
        panel_.SelfTestRunning = false;
        panel_.UpdateTimers();
    }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

  private:
    FrontPanel& panel_;
};

}  // namespace

SelfTests::SelfTests(FrontPanel& panel) : panel_(panel) {}

bool SelfTests::stopped(unsigned generation) const {
    const CuLink& link = panel_.trx().link();
    return link.PowerGeneration() != generation || link.ShutDown() || panel_.Power().Closing();
}

bool SelfTests::mayStart() const {
    Transceiver& trx = panel_.trx();
    return !panel_.SelfTestRunning && !trx.link().CmdBusy && trx.link().PortOpen() && trx.KeyState != ksOff &&
           !panel_.Power().Closing();
}

SelfTests::Start SelfTests::sendStart(std::string_view command, std::string_view argument) {
    const SendResult sent = panel_.trx().link().SendCommand(command, argument);
    if (sent) return Start::Taken;
    return sent.refused() ? Start::Refused : Start::NotTaken;
}

int SelfTests::waitCharacter() {
    // The wait holds the line as an exchange of its own: nothing else can start in it.
    RawExchange exchange(panel_.trx().link());
    if (!exchange.Started()) return -1;
    const int byte = exchange.Read(CharTimeout);
    // A lost line is reported as the link reports it; the panel lets the radio go.
    if (byte < 0 && exchange.LineLost()) exchange.ReportLostLine();
    return byte;
}

void SelfTests::writeAck() {
    // A character whose ACK cannot be written shows up as the unit's silence.
    RawExchange exchange(panel_.trx().link());
    exchange.Write(ACK);
}

void SelfTests::logResult(const std::string& number, const std::string& result, bool withResult) {
    //% "Test #%s%s %s%s"
    const QString format = qtTrId("skanti.testno");
    //% " Result: "
    const QString resultText = withResult ? qtTrId("skanti.sresult") : QString();
    panel_.AddMessage(
        formatS(format, {QString::fromLatin1(number), withResult ? QStringLiteral(": ") : QString(),
                         resultText, QString::fromLatin1(result)}));
}

bool SelfTests::GetAutoSelfTestResponse() {
    CuLink& link = panel_.trx().link();
    const unsigned generation = link.PowerGeneration();
    std::string record;
    for (;;) {
        const int c = waitCharacter();
        if (c < 0) {
            if (stopped(generation)) return false;
            //% "Timeout waiting for '*'."
            panel_.AddMessage(qtTrId("skanti.timeoutforstar"));
            return false;
        }
        writeAck();
        if (c == '>' && record.empty()) return false;
        if (c == '*' || c == '>') {
            // Only whole records are shown: a number alone, or number and result (the
            // first four characters of a longer one); one or three characters are not.
            bool shown = true;
            if (record.size() == 2)
                logResult(record, {}, false);
            else if (record.size() >= RecordLength)
                logResult(record.substr(0, 2), record.substr(2, 2), true);
            else
                shown = false;
            record.clear();
            if (shown) {
                panel_.RunGUI();
                if (stopped(generation)) return false;
            }
        } else if (record.size() < RecordLength) {
            record.push_back(static_cast<char>(c));
        }
        if (c == '>') break;
    }
    // After the end mark the unit ends the link with DLE (not answered).
    const int end = waitCharacter();
    if (end < 0) {
        if (stopped(generation)) return false;
        //% "Timeout waiting for DLE."
        panel_.AddMessage(qtTrId("skanti.timeoutwdle"));
        return false;
    }
    if (end != DLE) return false;
    link.WaitTimeSecs(PowerOffWaitSecs, QString(), true);
    if (stopped(generation)) return false;
    panel_.PowerOff(false);
    return true;
}

void SelfTests::manualTimeout(unsigned generation, bool closeLink) {
    if (stopped(generation)) return;
    //% "Timeout waiting for test result."
    panel_.AddMessage(qtTrId("skanti.testtimeoutexpired"));
    //% "Cycle RTX power and press [POWER ON/OFF]."
    panel_.AddMessage(qtTrId("skanti.testtimeoutexpired1"));
    panel_.trx().link().WaitTimeSecs(PowerOffWaitSecs, QString(), true);
    if (stopped(generation)) return;
    panel_.PowerOff(closeLink);
}

bool SelfTests::GetManSelfTestResponse() {
    CuLink& link = panel_.trx().link();
    const unsigned generation = link.PowerGeneration();
    int last = -1;
    bool enter = false;
    for (;;) {
        panel_.Display().DisableAllButtons();
        panel_.EnableLog();
        panel_.RunGUI();
        if (stopped(generation)) return false;

        std::string record;
        const int c = waitCharacter();
        if (c < 0) {
            manualTimeout(generation, false);
            return false;
        }
        writeAck();
        last = c;
        if (c == '*') {
            // Up to four characters; an end mark ends the record early, unanswered.
            for (std::size_t i = 0; i < RecordLength; ++i) {
                const int d = waitCharacter();
                if (d < 0) {
                    manualTimeout(generation, true);
                    return false;
                }
                last = d;
                if (d == '>') break;
                record.push_back(static_cast<char>(d));
                writeAck();
            }
        }
        if (!record.empty())
            logResult(record.substr(0, 2), record.size() > 2 ? record.substr(2) : std::string(), true);
        // The key rules enable ENTER and the DIMMER keys for the user's answer, also
        // after a step without a record (the end mark alone): the keys must not stay
        // disabled while the test waits for them.
        panel_.SetActiveButtons();
        panel_.RunGUI();
        if (stopped(generation)) return false;

        // The user's answer: a DIMMER key for the next step, ENTER for the end. The
        // wait ends as well when the radio is powered off or the program closes.
        panel_.ManTestKeyFlag = false;
        panel_.Entry().ManTestEnterFlag = false;
        for (;;) {
            panel_.RunGUI();
            if (panel_.ManTestKeyFlag || panel_.Entry().ManTestEnterFlag) break;
            if (stopped(generation)) return false;
            std::this_thread::sleep_for(KeyWaitStep);
        }
        if (stopped(generation)) return false;
        enter = panel_.Entry().ManTestEnterFlag;
        if (last == '>' || enter) break;
    }
    if (enter) {
        // The unit answers ENTER with its end mark (not answered).
        const int c = waitCharacter();
        if (c < 0) {
            manualTimeout(generation, false);
            return false;
        }
        last = c;
    }
    return last == '>';
}

void SelfTests::restartAfterManualRun(bool closeLink) {
    CuLink& link = panel_.trx().link();
    if (link.PortOpen()) panel_.PowerOff(closeLink);
    const unsigned generation = link.PowerGeneration();
    link.WaitTimeSecs(RestartWaitSecs, QString(), true);
    // SUPPLY ON/OFF during the pause has powered the radio on already.
    if (stopped(generation) || link.PortOpen()) return;
    panel_.PowerOn();
}

void SelfTests::MTESTAUTOClick() {
    if (!mayStart()) return;
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    const unsigned generation = link.PowerGeneration();
    bool finished = false;
    {
        const RunningFlag running(panel_);
        if (sendStart(cu::cmdSelfTestAuto, {}) != Start::Taken || stopped(generation)) return;
        trx.KeyState = ksAutoTest;
        panel_.SetActiveButtons();
        finished = GetAutoSelfTestResponse();
    }
    if (finished) {
        // The reader powered the radio off after the unit's DLE; nothing ran since.
        if (!panel_.Power().Closing() && !link.PortOpen()) panel_.PowerOn();
        return;
    }
    if (stopped(generation)) return;
    trx.KeyState = ksNormal;
    panel_.SetActiveButtons();
}

void SelfTests::MTESTMANClick() {
    if (!mayStart()) return;
    Transceiver& trx = panel_.trx();
    CuLink& link = trx.link();
    const unsigned generation = link.PowerGeneration();
    bool finished = false;
    {
        // Set before the keys go, so that no poll or follow goes out in the events below.
        const RunningFlag running(panel_);
        panel_.Display().DisableAllButtons();
        panel_.RunGUI();
        if (stopped(generation)) return;
        if (sendStart(cu::cmdSelfTestMan, {}) != Start::Taken) {
            // The keys come back as the entry state allows them.
            if (!stopped(generation)) panel_.SetActiveButtons();
            return;
        }
        if (stopped(generation)) return;
        trx.KeyState = ksManTest;
        finished = GetManSelfTestResponse();
    }
    if (finished) {
        restartAfterManualRun(false);
        return;
    }
    if (stopped(generation)) return;
    trx.KeyState = ksNormal;
    panel_.SetActiveButtons();
}

bool SelfTests::ReadAutoFrom() {
    const RunningFlag running(panel_);
    return GetAutoSelfTestResponse();
}

bool SelfTests::ReadManualFrom() {
    const RunningFlag running(panel_);
    return GetManSelfTestResponse();
}
