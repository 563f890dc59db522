#pragma once
// The key tests' fixture: the powered-on panel (headless) against the simulated unit,
// a start state put together from the state a power-on leaves and a row's changes, and
// a few helpers to run a click and look at what it did.

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <functional>
#include <optional>

#include "OperationsFixture.h"

inline void PrintTo(PanelKey key, std::ostream* os) {
    *os << PanelKeyName(key);
}

class KeysTest : public OperationsTest {
  public:
    // Changes to the start state of a row.
    using Setup = std::function<void(Transceiver&, FrontPanel&)>;

  protected:
    // Powers on and keeps the state the power-on left as the start of every row.
    void powerOnAndKeep() {
        powerOn();
        baseline_ = trx().CurState;
        baselineLastAGC_ = ops().LastAGC;
    }
    // Back to the kept start state with setup applied; record, log and calls emptied.
    void startFrom(const Setup& setup) {
        ops().Keys().TX.stop();
        ops().Keys().StopCommandRepeat();
        trx().CurState = baseline_;
        trx().KeyState = ksNormal;
        trx().RXModeCmd.clear();
        trx().TXModeCmd.clear();
        ops().LastAGC = baselineLastAGC_;
        ops().ManTestKeyFlag = false;
        link().CmdBusy = false;
        program->config.radio.MSHOWC = false;
        if (setup) setup(trx(), ops());
        settle();
        sim.clearRecord();
        sim.clearScript();
        display.log.clear();
        display.calls.clear();
        display.onRunGUI = nullptr;
    }
    void click(PanelKey key) { ops().Keys().Click(key); }
    // How many full refreshes ran since the calls were last emptied.
    int refreshes() const {
        return static_cast<int>(display.calls.count(QStringLiteral("ShowStateAfterFilter")));
    }
    // Processes events until done() or the time is up; done() at the end.
    static bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < limit.count()) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Processes events for a while.
    static void spin(std::chrono::milliseconds time) {
        waitUntil([] { return false; }, time);
    }
    // Occurrences of one byte in text.
    static int count(const std::string& text, char c) {
        return static_cast<int>(std::count(text.begin(), text.end(), c));
    }

    // A state file of the full 64 bytes, and the state a file holds (none: unreadable).
    static void writeState(const QString& path, const TRadioState& s) {
        const RadioStateImage image = encodeRadioState(s);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    }
    static std::optional<TRadioState> readState(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray bytes = f.readAll();
        if (bytes.size() != static_cast<qsizetype>(RadioStateSize)) return std::nullopt;
        RadioStateImage image{};
        std::copy(bytes.begin(), bytes.end(), image.begin());
        return decodeRadioState(image);
    }

    TRadioState baseline_{};
    int32_t baselineLastAGC_ = 0;
};
