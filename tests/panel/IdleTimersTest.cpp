// The panel's timers against the simulated unit, in the real main window (offscreen):
// none runs while the radio is off, none runs on an idle panel, and each one runs
// while it has something to show (and shows it), then comes to rest once that is
// over. The remote server's work wakes the housekeeping tick for as long as it lasts.

#include <QAction>
#include <QTimer>
#include <map>
#include <set>

#include "CuSimulator.h"
#include "PanelFixture.h"
#include "Pump.h"
#include "RemoteProgram.h"
#include "Shape.h"
#include "TestClient.h"

using namespace std::chrono_literals;

namespace {

using Names = std::set<std::string>;

class IdleTimers : public PanelTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        settings = DefaultSettings();
        settings.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        settings.TCPServerPort = 0;  // a free port of the system's choice
        remake();
    }
    void TearDown() override {
        if (w && w->trx().link().PortOpen()) w->BONOFF->Click();
        remote.reset();
    }
    // A new window over the same home folder, starting from the default state.
    void remake() {
        remote.reset();
        Make(settings);
        QFile::remove(w->Files().LastStatePath());
        remote = std::make_unique<RemoteProgram>(program->panel);
        w->Now = [] { return QDateTime(QDate(2026, 3, 1), QTime(9, 5)); };
        w->show();
    }
    void powerOn() {
        w->BONOFF->Click();
        ASSERT_TRUE(w->trx().link().PortOpen());
        ASSERT_EQ(w->LogLines().last(), QStringLiteral("Ready!"));
    }
    // The timers that are running now, by name.
    Names running() const {
        FrontPanel& ops = w->Ops();
        const std::map<std::string, const QTimer*> timers = {
            {"FLASH", w->FLASH},
            {"Clock", w->Clock},
            {"SM", w->SM},
            {"TStatus", &ops.Status().TStatus},
            {"FLSP_RCMD", &ops.Power().FLSP_RCMD},
            {"TXFUpTimer", &ops.Follow().TXFUpTimer},
            {"TX", &ops.Keys().TX},
            {"CMDRPT", &ops.Keys().CMDRPT},
            {"RPT", &ops.Repeat().RPT},
        };
        Names on;
        for (const auto& [name, timer] : timers)
            if (timer->isActive()) on.insert(name);
        return on;
    }
    // Long enough for a tick of every timer that runs (the slowest, 500 ms, rests after
    // one), with room for a tick a loaded machine holds up.
    void settle() { PumpFor(1000ms); }
    void trigger(const char* item) { w->MenuItem(QString::fromLatin1(item))->trigger(); }
    int sent(char c) const {
        const std::string got = sim.received();
        return static_cast<int>(std::count(got.begin(), got.end(), c));
    }

    cusim::CuSimulator sim;
    TConfig settings;
    std::unique_ptr<RemoteProgram> remote;
};

// Powered off nothing ticks: at start, and after a power-on and off, also with every
// option that runs a timer while the radio is on.
TEST_F(IdleTimers, NothingRunsWhilePoweredOff) {
    struct Case {
        const char* name;
        std::function<void(TConfig&)> options;
    };
    const Case cases[] = {
        {"defaults", [](TConfig&) {}},
        {"status reading and deferred update",
         [](TConfig& c) {
             c.radio.MStatus = true;
             c.radio.Transceiver = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = DefaultSettings();
        settings.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        settings.TCPServerPort = 0;
        c.options(settings);
        remake();
        EXPECT_EQ(running(), Names{}) << "at start";
        settle();
        EXPECT_EQ(running(), Names{});

        ASSERT_NO_FATAL_FAILURE(powerOn());
        // The transmitter off and split modes: the clock and the flash run as well.
        w->trx().CurState.TXOn = false;
        w->trx().CurState.TXMode = modeLSB;
        w->UpdatePanel();
        const Names on = running();
        EXPECT_TRUE(on.count("Clock") && on.count("FLASH")) << w->LogLines().join('\n').toStdString();
        w->BONOFF->Click();
        ASSERT_FALSE(w->trx().link().PortOpen());
        EXPECT_EQ(running(), Names{}) << "after a power-off";
        settle();
        EXPECT_EQ(running(), Names{});
    }
}

// An idle panel (the default state: transmitter on, equal modes, no status reading, no
// follow, a steady SPEAKER light) runs no timer once the housekeeping's first tick has
// shown the NET lamp. Each case then gives one timer its work: that timer (and no
// other) runs and shows what it always showed; taking the work away brings it to rest.
TEST_F(IdleTimers, EachTimerRunsOnlyWhileItHasWork) {
    struct Case {
        const char* name;
        std::function<void()> start;
        Names timers;
        std::function<bool()> shows;  // becomes true while it runs
        std::function<void()> end;
    };
    // The light of the named key was seen both lit and out.
    const auto flips = [this](const char* name) {
        return [this, name, seen = std::make_shared<std::set<bool>>()] {
            seen->insert(lit(key(name)));
            return seen->size() == 2;
        };
    };
    const Case cases[] = {
        {"status reading",
         [this] { trigger("MStatus"); },
         {"SM", "TStatus"},
         [this] { return w->SMLabel->text().startsWith(QStringLiteral("9 of 20")); },
         // A time-out switches status reading off without the menu's handler: the
         // meter tick reports what was collected, then both timers rest by themselves.
         [this] {
             sim.update([](cusim::UnitModel& m) { m.statusAnswers = false; });
             EXPECT_TRUE(PumpUntil(
                 [&] { return w->LogLines().contains(QStringLiteral("No reply, status reading disabled.")); },
                 4s));
             EXPECT_TRUE(w->SMLabel->text().startsWith(QStringLiteral("9 of 20")))
                 << "the meters keep their last levels";
         }},
        {"deferred update",
         [this] { trigger("MDEFU"); },
         {"TXFUpTimer"},
         [this] {
             w->trx().CurState.RXFreq = 7050049;
             return w->GetTXString() == QStringLiteral("7050.0");
         },
         [this] { trigger("MDISU"); }},
        {"transmitter off",
         [this] { w->BTXONOFF->Click(); },
         {"Clock"},
         [this] {
             const QString shown = w->GetTXString();
             return shown.startsWith(QStringLiteral("09")) && shown.endsWith(QStringLiteral("05"));
         },
         [this] { w->BTXONOFF->Click(); }},
        {"split modes",
         [this] {
             w->trx().CurState.TXMode = modeLSB;
             w->UpdatePanel();
         },
         {"FLASH"},
         flips("BLSB"),
         [this] {
             w->trx().CurState.TXMode = modeUSB;
             w->UpdatePanel();
         }},
        {"blinking SPEAKER light",
         [this] { w->Ops().SetSpkrBlinkEnabled(true); },
         {"FLSP_RCMD"},
         flips("BSPKR"),
         [this] { w->Ops().SetSpkrBlinkEnabled(false); }},
        {"transmitting",
         [this] {
             w->Ops().Keys().TX.setInterval(100);  // the repeat's ticks come sooner
             w->BTRANS->Click();
         },
         {"TX"},
         [this] { return sent('"') >= 3; },
         // Transmitting ended without the key: its next tick finds nothing to repeat.
         [this] { w->trx().CurState.Transmitting = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remake();
        sim.clearRecord();
        sim.update([](cusim::UnitModel& m) {
            m.statusAnswers = true;
            m.signalLevel = 9;
        });
        ASSERT_NO_FATAL_FAILURE(powerOn());
        settle();
        EXPECT_EQ(running(), Names{}) << "the idle panel";

        c.start();
        EXPECT_TRUE(PumpUntil(c.shows, 3s)) << "what it shows";
        EXPECT_EQ(running(), c.timers);
        c.end();
        settle();
        EXPECT_EQ(running(), Names{}) << "at rest again";
        w->BONOFF->Click();
    }
}

// The housekeeping tick runs for the remote server's work and rests in between: a
// client lights the NET lamp, its frequency is redisplayed, its leaving dims the lamp.
TEST_F(IdleTimers, HousekeepingWakesForRemoteWork) {
    ASSERT_NO_FATAL_FAILURE(powerOn());
    settle();
    ASSERT_EQ(running(), Names{});

    TestClient client(remote->Server.ServerPort());
    EXPECT_TRUE(PumpUntil([&] { return w->TSHConnected->BrushColor() == w->LedLitColor; }, 2s));
    settle();
    EXPECT_EQ(running(), Names{}) << "the lamp shown, nothing left";

    client.Send("F 7050000\n");
    EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
    EXPECT_EQ(running(), Names{"FLSP_RCMD"}) << "the redisplay waits for the tick";
    EXPECT_TRUE(PumpUntil([&] { return w->GetRXString().contains(QStringLiteral("7050")); }, 2s));
    settle();
    EXPECT_EQ(running(), Names{});

    client.Close();
    EXPECT_TRUE(PumpUntil([&] { return w->TSHConnected->BrushColor() == w->LedDimColor; }, 2s));
    settle();
    EXPECT_EQ(running(), Names{});
}

}  // namespace
