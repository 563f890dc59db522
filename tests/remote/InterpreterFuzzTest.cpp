// A bounded random run of the framing and the interpreter (a fuzz target that CI runs
// for a few seconds, under the sanitizers in the sanitizer build): random bytes and
// random near-commands in random pieces, over a radio whose sends are taken, fail or
// are refused at random, that drops and rebuilds its link, cycles its power and runs
// nested commands in the middle of an exchange. After every message the invariants of
// the server hold: answers short and well formed, CmdBusy as it was, nothing changed
// while busy, the state within its ranges.
//
// RAVOLENT_FUZZ_SECONDS sets the time (default 3), RAVOLENT_FUZZ_SEED the seed.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RemoteCommands.h"
#include "RemoteInterpreter.h"
#include "RemoteLineBuffer.h"
#include "RemoteRadio.h"
#include "RemoteServerState.h"

namespace {

using Sent = RemoteRadio::Sent;

class FuzzRadio : public RemoteRadio {
  public:
    explicit FuzzRadio(std::mt19937& random) : random_(random) { SetDefaultState(state); }

    TRadioState state;
    bool busy = false;
    bool reconnected = false;
    unsigned generation = 0;
    int sends = 0;
    bool keyed = false;
    bool offOwed = false;
    bool offNotTaken = false;
    // Runs a nested message inside an exchange now and then (set by the test).
    std::function<void()> nested;

    TRadioState& CurState() override { return state; }
    bool CmdBusy() const override { return busy; }
    void SetCmdBusy(bool b) override { busy = b; }
    bool Reconnected() const override { return reconnected; }
    int SMeterLevel() const override { return static_cast<int>(random_() % 21); }
    int32_t LastAGC() const override { return lastAGC_; }
    void SetLastAGC(int32_t agc) override { lastAGC_ = agc; }
    unsigned PowerGeneration() const override { return generation; }
    bool GoesOn(unsigned& g) const override {
        if (g == generation) return true;
        if (reconnected) {
            g = generation;
            return true;
        }
        return false;
    }

    Sent SendCommand(std::string_view, std::string_view) override { return exchange(); }
    Sent SetRXFreq() override { return setter(); }
    Sent SetTXFreq() override { return setter(); }
    Sent SetRXTXFreq() override { return setter(); }

    void BUSBClick() override { key(modeUSB); }
    void BLSBClick() override { key(modeLSB); }
    void BAMClick() override { key(modeAM); }
    void BCWClick() override { key(modeCW); }
    void BTELEXClick() override { key(modeTELEX); }
    void BWIDEClick() override { filter(filterWide); }
    void BINTERClick() override { filter(filterInter); }
    void BNARClick() override { filter(filterNarrow); }
    void BVNARClick() override { filter(filterVeryNarrow); }
    void BTUNEClick() override { key(0); }
    TransmitOutcome Transmit(bool on) override { return RunTransmit(*this, on, TransmitCaller::Remote); }
    // What TRANSMIT's operation asks of a radio, under the panel's writer's rules.
    Transmission TransmissionNow() const { return {state.Transmitting, keyed, offOwed, offNotTaken}; }
    void WriteTransmission(const Transmission& t) { hold(TransmissionNow().Written(t, state.TXOn)); }
    void PutBackTransmission(const Transmission& before, const Transmission& written) {
        hold(TransmissionNow().PutBack(before, written));
    }
    void EndTransmission(Transmission::End end) { hold(TransmissionNow().EndedBy(end)); }
    void TransmitOffNotTaken() { WriteTransmission(Transmission::OffNotTaken(state.TXOn)); }
    bool TXOn() const { return state.TXOn; }
    bool ExchangeInFlight() const { return false; }
    bool Rebuilding() const { return false; }
    TransmitSent SendTransmit(bool, bool) {
        unsigned before = generation;
        const Sent sent = exchange();
        if (sent == Sent::Refused) return TransmitSent::Refused;
        if (!GoesOn(before)) return TransmitSent::LetGo;
        if (sent == Sent::Taken) return TransmitSent::Taken;
        return reconnected ? TransmitSent::Excused : TransmitSent::NotTaken;
    }
    bool TuneOnRemoteFreq() const override { return (random_() & 1) != 0; }
    bool ShowHamlibCmds() const override { return (random_() % 8) == 0; }
    bool FollowOrStatusReading() const override { return false; }
    void AddMessage(const QString& text) override { logged += text.size(); }

    std::size_t logged = 0;

  private:
    void hold(const Transmission& t) {
        state.Transmitting = t.transmitting;
        keyed = t.keyed;
        offOwed = t.offOwed;
        offNotTaken = t.offNotTaken;
    }
    // One exchange: mostly taken; sometimes not taken, refused, a rebuilt link (the
    // power generation moves on), a power cycle; sometimes a nested command runs.
    Sent exchange() {
        ++sends;
        reconnected = false;
        const unsigned roll = random_() % 100;
        if (roll < 3 && nested) nested();
        if (roll < 70) return Sent::Taken;
        if (roll < 82) return Sent::Failed;
        if (roll < 92) return Sent::Refused;
        // A rebuilt link or a power cycle lets the radio go as the panel does: a
        // transmission believed becomes an owed off.
        WriteTransmission({});
        if (roll < 96) {
            ++generation;
            reconnected = true;
            return Sent::Failed;
        }
        ++generation;  // powered off and on in the events of the send
        return Sent::Failed;
    }
    // The setters hold CmdBusy for their send and clear it after, whatever it was.
    Sent setter() {
        busy = true;
        const Sent sent = exchange();
        busy = false;
        return sent;
    }
    // A key acts only with CmdBusy clear, and holds it for its own exchange.
    void key(int32_t mode) {
        if (busy) return;
        busy = true;
        if (exchange() == Sent::Taken && mode != 0) state.RXMode = state.TXMode = mode;
        busy = false;
    }
    void filter(int32_t f) {
        if (busy) return;
        busy = true;
        if (exchange() == Sent::Taken) state.Filter = f;
        busy = false;
    }

    std::mt19937& random_;
    int32_t lastAGC_ = 0;
};

// Random text that is near the protocol more often than not.
std::string randomMessage(std::mt19937& random) {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w;
        for (const remote::Command& c : remote::RemoteCommands()) {
            w.push_back("\\" + std::string(c.LongName));
            if (!c.ShortName.empty()) w.emplace_back(c.ShortName);
        }
        for (const std::string_view l : remote::RemoteLevels()) w.emplace_back(l);
        for (const std::string_view f : remote::RemoteFuncs()) w.emplace_back(f);
        for (const char* v : {"0",
                              "1",
                              "2",
                              "3",
                              "-1",
                              "0.5",
                              "1.0",
                              "1.1",
                              ".5",
                              "5.",
                              "nan",
                              "inf",
                              "-inf",
                              "1e999",
                              "14200000",
                              "7050000.000000",
                              "99999999999999999999",
                              "12:05",
                              ":",
                              "!!:00",
                              "2024-05-01T14:30:00.000+00",
                              "VFOA",
                              "VFOB",
                              "currVFO",
                              "USB",
                              "CW",
                              "RTTY",
                              "250",
                              "2700",
                              "6000",
                              "1000",
                              "+",
                              ";",
                              "|",
                              ","})
            w.emplace_back(v);
        return w;
    }();
    std::string text;
    const unsigned kind = random() % 4;
    if (kind == 0) {
        const std::size_t length = random() % 300;
        for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(random() % 256));
        return text;
    }
    const std::size_t count = 1 + random() % 4;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text.append(random() % 6 == 0 ? "  " : " ");
        text += words[random() % words.size()];
        if (random() % 20 == 0) text.push_back(static_cast<char>(random() % 256));
    }
    if (random() % 10 == 0) text += std::string(random() % 400, 'x');
    return text;
}

const std::set<std::string> ClosingLines = {"RPRT 0",   "RPRT -1",  "RPRT -4", "RPRT -11",
                                            "RPRT -13", "RPRT -14", "RPRT -16"};

struct FuzzRun {
    explicit FuzzRun(unsigned seed) : random(seed), radio(random), interpreter(radio, server) {
        radio.nested = [this] {
            if (depth > 1) return;
            ++depth;
            check(randomMessage(random));
            --depth;
        };
    }

    // One message through the interpreter with the invariants around it.
    void check(const std::string& message) {
        const bool busyBefore = (random() % 10) == 0 && depth == 0;
        if (busyBefore) radio.busy = true;
        const bool wasBusy = radio.busy;
        const TRadioState before = radio.state;
        const int sendsBefore = radio.sends;
        const RemoteReply reply = interpreter.ParseRemoteCommand(
            QByteArrayView(message.data(), static_cast<qsizetype>(message.size())), 4538);
        ++messages;

        for (const QByteArray& line : reply.lines) {
            ASSERT_LT(line.size(), RemoteInterpreter::MaxMessage) << message;
            // At most one line feed inside: the two-line answers of get_mode and
            // get_split_vfo.
            ASSERT_LE(line.count('\n'), 1) << message;
        }
        // A closing line comes last (get_lock_mode's "RPRT 0" after its value included).
        for (std::size_t i = 0; i + 1 < reply.lines.size(); ++i) {
            if (reply.lines[i].startsWith("RPRT")) {
                ASSERT_EQ(reply.lines[i], QByteArray("RPRT 0")) << message;
            }
        }
        if (!reply.lines.empty() && reply.lines.back().startsWith("RPRT")) {
            ASSERT_TRUE(ClosingLines.count(reply.lines.back().toStdString()))
                << reply.lines.back().toStdString();
        }
        // A nested command leaves CmdBusy to the outer one; a top-level one leaves it as
        // it found it.
        ASSERT_EQ(radio.busy, wasBusy) << message;
        if (wasBusy) {
            // Nothing sent, nothing changed (get_mode alone writes the filter it reads).
            ASSERT_EQ(radio.sends, sendsBefore) << message;
            TRadioState after = radio.state;
            after.Filter = before.Filter;
            ASSERT_TRUE(after == before) << message;
        }
        const TRadioState& s = radio.state;
        for (const int32_t f : {s.RXFreq, s.TXFreq})
            ASSERT_TRUE(f == 14200000 || (f >= TXFreqMin && f <= TXFreqMax)) << f << " " << message;
        ASSERT_TRUE(s.VolumeAtt >= 0 && s.VolumeAtt <= 99) << message;
        ASSERT_TRUE(s.Sensitivity >= 0 && s.Sensitivity <= RFGainSteps()) << message;
        ASSERT_TRUE(s.PowerLevel >= powerLow && s.PowerLevel <= powerFull) << message;
        // A failed PTT-on never leaves the repeat keying the transmitter.
        if (radio.keyed) {
            ASSERT_TRUE(s.Transmitting) << message;
        }
        if (busyBefore) radio.busy = false;
    }
    static int32_t RFGainSteps() { return remote::RFGainSteps; }

    // Bytes through a line buffer in random pieces; every message it gives is checked.
    void stream(const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t piece = std::min<std::size_t>(1 + random() % 64, bytes.size() - at);
            QByteArrayView rest(bytes.data() + at, static_cast<qsizetype>(piece));
            while (!rest.isEmpty()) {
                const qsizetype taken = buffer.Append(rest);
                rest = rest.sliced(taken);
                while (auto line = buffer.Next()) {
                    ASSERT_LE(line->text.size(), RemoteLineBuffer::MaxLine);
                    ASSERT_FALSE(line->text.contains('\n'));
                    if (!line->overlong) check(line->text.toStdString());
                    if (::testing::Test::HasFatalFailure()) return;
                }
            }
            at += piece;
        }
        if (random() % 4 == 0)
            if (auto rest = buffer.TakeRemainder()) check(rest->text.toStdString());
    }

    std::mt19937 random;
    FuzzRadio radio;
    RemoteServerState server;
    RemoteInterpreter interpreter;
    RemoteLineBuffer buffer;
    int depth = 0;
    long messages = 0;
};

double fuzzSeconds() {
    const QByteArray text = qgetenv("RAVOLENT_FUZZ_SECONDS");
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    return ok && seconds > 0 ? seconds : 3.0;
}

unsigned fuzzSeed() {
    const QByteArray text = qgetenv("RAVOLENT_FUZZ_SEED");
    bool ok = false;
    const unsigned seed = text.toUInt(&ok);
    return ok ? seed : std::random_device{}();
}

}  // namespace

TEST(RemoteFuzz, InterpreterAndFramingKeepTheirInvariants) {
    const unsigned seed = fuzzSeed();
    SCOPED_TRACE("RAVOLENT_FUZZ_SEED=" + std::to_string(seed));
    FuzzRun run(seed);
    QElapsedTimer clock;
    clock.start();
    const auto budget = static_cast<qint64>(fuzzSeconds() * 1000);
    while (clock.elapsed() < budget) {
        std::string bytes;
        const int lines = 1 + static_cast<int>(run.random() % 8);
        for (int i = 0; i < lines; ++i) {
            bytes += randomMessage(run.random);
            bytes += run.random() % 5 == 0 ? "\r\n" : "\n";
        }
        run.stream(bytes);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(run.messages, 1000);
    RecordProperty("messages", static_cast<int>(std::min<long>(run.messages, INT32_MAX)));
}
