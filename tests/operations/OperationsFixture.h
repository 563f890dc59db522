#pragma once
// Headless tests of the panel's operations: the program's owners (RadioProgram) with a
// display that records what the operations ask of the window, the simulated CU 8000 on
// a pty (the real termios path) and a temporary HOME. No widget exists.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "CuSimulator.h"
#include "PanelDisplay.h"
#include "PanelTimers.h"
#include "RadioProgram.h"
#include "RadioState.h"
#include "UserDialogs.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Records every call by name; the log as lines. RunGUI processes the real event queue,
// so timers and single-shot retries run in the events a wait processes, as they would
// under the window.
class RecordingDisplay : public PanelDisplay {
  public:
    QStringList log;
    QStringList calls;
    std::function<void()> onRunGUI;  // runs inside every pass, with or without the user's input
    // The user's input (a click, a menu item, the window's close), made now: as the
    // window's, it runs in the first pass that takes input, or at TakeInput.
    std::function<void()> userInput;
    int ends = 0;

    void AddMessage(const QString& text) override { log.append(text.split(QLatin1Char('\n'))); }
    void RunGUI() override {
        TakeInput();
        if (onRunGUI) onRunGUI();
        QCoreApplication::processEvents();
    }
    void RunGUIWithoutInput() override {
        ++passesWithoutInput;
        if (onRunGUI) onRunGUI();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    int passesWithoutInput = 0;
    // The input waiting, handled now (as the main loop would).
    void TakeInput() {
        if (!userInput) return;
        const std::function<void()> input = std::move(userInput);
        userInput = nullptr;
        input();
    }
    void EnableLog() override {}
    int AppendLogLines(const QString& text) override {
        log.append(text.split(QLatin1Char('\n')));
        return static_cast<int>(log.size()) - 1;
    }
    void AppendToLogLine(int index, const QString& text) override {
        if (index >= 0 && index < log.size()) log[index] += text;
    }
    void SetActiveButtons() override { calls << QStringLiteral("SetActiveButtons"); }
    void SetAllLEDsOff() override { calls << QStringLiteral("SetAllLEDsOff"); }
    void EnableAllControls() override { calls << QStringLiteral("EnableAllControls"); }
    void DisableAllControls() override { calls << QStringLiteral("DisableAllControls"); }
    void DispRXf(bool showNow) override {
        calls << QStringLiteral("DispRXf");
        rxText = QStringLiteral("<RX>");
        if (showNow) RunGUI();
    }
    void DispTXf(bool showNow) override {
        calls << QStringLiteral("DispTXf");
        txText = QStringLiteral("<TX>");
        if (showNow) RunGUI();
    }
    void ShowStatusDisplay(bool on) override { calls << QStringLiteral("ShowStatusDisplay(%1)").arg(on); }
    void ShowSpeakerLight(bool on) override { calls << QStringLiteral("ShowSpeakerLight(%1)").arg(on); }
    void ShowNetLamp(bool lit) override { calls << QStringLiteral("ShowNetLamp(%1)").arg(lit); }
    void LightLamp(Lamp) override { calls << QStringLiteral("LightLamp"); }
    void SetSpkrBlinkEnabled(bool) override {}
    void SetMCU920Checked(bool checked) override {
        calls << QStringLiteral("SetMCU920Checked(%1)").arg(checked);
    }
    void SetMREREADCONFEnabled(bool) override {}
    void ShowStateBeforeFilter() override { calls << QStringLiteral("ShowStateBeforeFilter"); }
    void ShowStateAfterFilter() override { calls << QStringLiteral("ShowStateAfterFilter"); }
    void SetKeyCaption(PanelKey key, const QString& caption) override {
        captions[static_cast<std::size_t>(key)] = caption;
    }
    void SetKeyColor(PanelKey, unsigned) override {}
    void ClearKeyColor(PanelKey) override {}
    void SetKeyEnabled(PanelKey key, bool enabled) override {
        calls << QStringLiteral("SetKeyEnabled(%1,%2)")
                     .arg(QLatin1String(PanelKeyName(key).data(),
                                        static_cast<qsizetype>(PanelKeyName(key).size())))
                     .arg(enabled);
    }
    void SetMenuItemEnabled(const QString&, bool) override {}
    void SetMetersColor() override {}
    void BlankDisplays() override { calls << QStringLiteral("BlankDisplays"); }
    void ShowPowerOff() override { calls << QStringLiteral("ShowPowerOff"); }
    void ClearLog() override { log.clear(); }
    void ShowChannels(const QList<ChannelItem>&) override {}
    void ShowOwnKeyCaptions(const QString&, const QString&) override {}
    void EndProgram(int) override { ++ends; }
    void SetMStatusChecked(bool checked) override {
        calls << QStringLiteral("SetMStatusChecked(%1)").arg(checked);
    }
    // The window's timers as the panel's rule last set them (the whole answer of the
    // rule, also for the timers that are not the window's, goes to onTimers).
    void RunWindowTimers(const RunningTimers& timers) override {
        windowTimers = timers;
        if (onTimers) onTimers(timers);
    }
    RunningTimers windowTimers;
    std::function<void(const RunningTimers&)> onTimers;
    void SetKeyBevelLowered(PanelKey key, bool lowered) override {
        calls << QStringLiteral("SetKeyBevelLowered(%1,%2)")
                     .arg(QString::fromLatin1(PanelKeyName(key).data(), qsizetype(PanelKeyName(key).size())))
                     .arg(lowered);
    }
    void SetVolumeArrowLit(PanelKey key, bool lit) override {
        calls << QStringLiteral("SetVolumeArrowLit(%1,%2)")
                     .arg(QString::fromLatin1(PanelKeyName(key).data(), qsizetype(PanelKeyName(key).size())))
                     .arg(lit);
    }

    QString caption(PanelKey key) const { return captions[static_cast<std::size_t>(key)]; }

    // The entry machine's looks: the texts the two displays were last given (DispRXf
    // and DispTXf show "<RX>" / "<TX>", the radio state's own text), the +/- key, and
    // which keys count as enabled for the PC keyboard (all, unless a test
    // says otherwise).
    QString rxText;
    QString txText;
    bool minusShown = false;
    std::set<PanelKey> disabledKeys;
    void PutRXString(const QString& text) override { rxText = text; }
    void PutTXString(const QString& text) override { txText = text; }
    void ClearRX10Hz() override { calls << QStringLiteral("ClearRX10Hz"); }
    void ShowMinusKey(bool shown) override { minusShown = shown; }
    void DisableAllButtons() override { calls << QStringLiteral("DisableAllButtons"); }
    void FlashKey(PanelKey key) override {
        calls << QStringLiteral("FlashKey(%1)").arg(QLatin1String(PanelKeyName(key).data()));
    }
    bool KeyEnabled(PanelKey key) const override { return !disabledKeys.count(key); }

  private:
    std::array<QString, PanelKeyCount> captions;
};

// Answers every question with `answer` (No by default), every open dialog with
// `openFile` (empty by default: cancelled), and records the texts. whileOpen runs
// while a box is shown (a box's own event loop, say).
struct ScriptedDialogs : UserDialogs {
    QStringList messages;
    QStringList questions;
    Answer answer = Answer::No;
    QString openFile;
    std::function<void()> onOpenFile;  // runs while an open dialog is shown
    std::function<void()> whileOpen;
    void ShowMessage(const QString&, const QString& text, Icon) override {
        messages << text;
        if (whileOpen) whileOpen();
    }
    Answer AskYesNo(const QString&, const QString& text, Icon) override {
        questions << text;
        if (whileOpen) whileOpen();
        return answer;
    }
    QString OpenFileName(const QString&, const QString&, const QString&) override {
        if (onOpenFile) onOpenFile();
        return openFile;
    }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    // The box open now (inside whileOpen) is told to close; it does when whileOpen returns.
    int closes = 0;
    void CloseBoxes() override { ++closes; }
};

class OperationsTest : public ::testing::Test {
  public:  // table rows reach the fixture from outside
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(sim.start()) << sim.error();
        folders = UserFolders::ForHome(home.path());
        for (const QString& dir : {folders.ConfigDir, folders.StatesDir, folders.ChannelsDir})
            ASSERT_TRUE(QDir().mkpath(dir));
        program = std::make_unique<RadioProgram>(folders, dialogs);
        SetDefaultConfig(program->config);
        program->config.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        ops().AttachDisplay(&display);
    }
    void TearDown() override {
        if (program && trx().link().PortOpen()) trx().link().ClosePort();
    }

    FrontPanel& ops() { return program->panel; }
    Transceiver& trx() { return program->trx; }
    CuLink& link() { return program->trx.link(); }

    // Powers on as SUPPLY ON/OFF does and forgets the bytes of the power-on.
    void powerOn() {
        ops().Keys().Click(PanelKey::BONOFF);
        ASSERT_TRUE(link().PortOpen());
        ASSERT_FALSE(display.log.isEmpty());
        ASSERT_EQ(display.log.last(), QStringLiteral("Ready!"));
        settle();
        sim.clearRecord();
        display.log.clear();
        display.calls.clear();
    }
    // The panel's timers that run now: the operations' own, and the window's as the
    // rule last set them; and what the rule says for the state as it is (without
    // applying it).
    RunningTimers runningTimers() {
        RunningTimers r = display.windowTimers;
        r.TStatus = ops().Status().TStatus.isActive();
        r.TXFUpTimer = ops().Follow().TXFUpTimer.isActive();
        r.TX = ops().Keys().TX.isActive();
        r.FLSP_RCMD = ops().Power().FLSP_RCMD.isActive();
        return r;
    }
    RunningTimers ruledTimers() { return TimersFor(ops().TimerState()); }
    // Lets the bytes the unit does not answer (the last ACK of a reply) arrive.
    void settle() const { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }
    // The bytes the unit received since the record was last cleared.
    std::string received(std::size_t expected = 0) const {
        sim.waitForReceived(expected, std::chrono::seconds(1));
        settle();
        return cusim::printable(sim.received());
    }
    static std::string printable(const std::string& bytes) { return cusim::printable(bytes); }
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

    QTemporaryDir home;
    cusim::CuSimulator sim;
    UserFolders folders;
    ScriptedDialogs dialogs;
    RecordingDisplay display;
    std::unique_ptr<RadioProgram> program;
};
