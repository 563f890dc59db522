// The housekeeping tick on its own: the SPEAKER blink, the NET lamp, and the four
// requests remote commands leave for it (each carried out once, cleared before any work
// that may process events, TX TUNE put off while CmdBusy is held).

#include "RemoteHousekeeping.h"
#include "RemoteTestSupport.h"

namespace {

class RecordingHousekeepingPanel : public HousekeepingPanel {
  public:
    std::vector<std::string> calls;
    bool blinkEnabled = true;
    std::function<void()> duringUpdate;

    bool SpkrBlinkEnabled() const override { return blinkEnabled; }
    void ShowSpeakerLight(bool on) override { calls.push_back(on ? "Speaker(on)" : "Speaker(off)"); }
    void ShowNetLamp(bool lit) override { calls.push_back(lit ? "Net(lit)" : "Net(dim)"); }
    void DispRXf(bool showNow) override { calls.push_back(showNow ? "DispRXf(1)" : "DispRXf(0)"); }
    void DispTXf(bool showNow) override { calls.push_back(showNow ? "DispTXf(1)" : "DispTXf(0)"); }
    void UpdatePanel() override {
        calls.push_back("UpdatePanel");
        if (duringUpdate) duringUpdate();
    }
    void ShowPanelState() override { calls.push_back("ShowPanelState"); }
};

using Calls = std::vector<std::string>;

class Housekeeping : public RemoteTest {
  protected:
    Calls tick() {
        view.calls.clear();
        radio.keys.clear();
        housekeeping.FLSP_RCMDTimer();
        return view.calls;
    }

    RecordingHousekeepingPanel view;
    RemoteHousekeeping housekeeping{radio, server, view};
};

}  // namespace

TEST_F(Housekeeping, SpeakerLightBlinksOnceASecondWhileTheSpeakerIsOn) {
    tr.CurState.Speaker = true;
    EXPECT_EQ(tick(), (Calls{"Speaker(off)", "Net(dim)"}));
    EXPECT_EQ(tick(), (Calls{"Speaker(on)", "Net(dim)"}));
    EXPECT_EQ(tick(), (Calls{"Speaker(off)", "Net(dim)"}));
    tr.CurState.Speaker = false;
    EXPECT_EQ(tick(), (Calls{"Net(dim)"}));
    tr.CurState.Speaker = true;
    view.blinkEnabled = false;
    EXPECT_EQ(tick(), (Calls{"Net(dim)"}));
}

TEST_F(Housekeeping, NetLampFollowsTheClientCount) {
    tr.CurState.Speaker = false;
    server.RemoteClients = 2;
    EXPECT_EQ(tick(), (Calls{"Net(lit)"}));
    server.RemoteClients = 1;
    EXPECT_EQ(tick(), (Calls{"Net(lit)"}));
    server.RemoteClients = 0;
    EXPECT_EQ(tick(), (Calls{"Net(dim)"}));
}

TEST_F(Housekeeping, RequestsAreCarriedOutOnceInTheirOrder) {
    tr.CurState.Speaker = false;
    server.RemoteDispPending = true;
    server.RemoteDispPending = true;  // raised twice before the tick: one redisplay
    server.RemoteTunePending = true;
    server.RemotePanelPending = true;
    server.RemoteShowPending = true;
    EXPECT_EQ(tick(), (Calls{"Net(dim)", "DispRXf(0)", "DispTXf(0)", "UpdatePanel", "ShowPanelState"}));
    EXPECT_EQ(radio.keys, Calls{"BTUNEClick"});
    // TX TUNE, its answer pulled, then the remote priority released.
    EXPECT_EQ(unitGot(), "R\x04");
    EXPECT_FALSE(server.RemoteDispPending || server.RemoteTunePending || server.RemotePanelPending ||
                 server.RemoteShowPending);
    EXPECT_EQ(tick(), Calls{"Net(dim)"});
    EXPECT_TRUE(radio.keys.empty());
    EXPECT_EQ(unitGot(), "");
}

TEST_F(Housekeeping, RequestsRaisedDuringTheWorkWaitForTheNextTick) {
    tr.CurState.Speaker = false;
    server.RemoteTunePending = true;
    server.RemotePanelPending = true;
    radio.duringKey = [&](const std::string&) { server.RemoteTunePending = true; };
    view.duringUpdate = [&] { server.RemotePanelPending = true; };
    tick();
    EXPECT_TRUE(server.RemoteTunePending);
    EXPECT_TRUE(server.RemotePanelPending);
    radio.duringKey = nullptr;
    view.duringUpdate = nullptr;
    EXPECT_EQ(tick(), (Calls{"Net(dim)", "UpdatePanel"}));
    EXPECT_EQ(radio.keys, Calls{"BTUNEClick"});
    EXPECT_FALSE(server.RemoteTunePending || server.RemotePanelPending);
}

// A tick that runs inside another exchange (its events) finds CmdBusy set: TX TUNE
// would refuse, so the request stays for a later tick instead of being lost.
TEST_F(Housekeeping, TuneWaitsWhileCmdBusyIsHeld) {
    tr.CurState.Speaker = false;
    server.RemoteTunePending = true;
    tr.link().CmdBusy = true;
    tick();
    EXPECT_TRUE(server.RemoteTunePending);
    EXPECT_TRUE(radio.keys.empty());
    EXPECT_EQ(unitGot(), "");
    tr.link().CmdBusy = false;
    tick();
    EXPECT_FALSE(server.RemoteTunePending);
    EXPECT_EQ(unitGot(), "R\x04");
}

TEST_F(Housekeeping, NoPriorityReleaseAfterAPowerCycleInTheTuning) {
    tr.CurState.Speaker = false;
    server.RemoteTunePending = true;
    radio.duringKey = [&](const std::string&) { radio.PowerCycle(); };
    tick();
    EXPECT_EQ(radio.keys, Calls{"BTUNEClick"});
    EXPECT_EQ(unitGot(), "R");
}

// Whether the tick has work, so that its timer may rest: after a tick that left
// nothing, only a blinking light, a request or a changed client count give it work.
TEST_F(Housekeeping, HasWorkOnlyForABlinkARequestOrAChangedLamp) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool work;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"speaker on, blink enabled", [&] { tr.CurState.Speaker = true; }, true},
        {"speaker on, blink disabled",
         [&] {
             tr.CurState.Speaker = true;
             view.blinkEnabled = false;
         },
         false},
        {"blink enabled, speaker off", [&] { view.blinkEnabled = true; }, false},
        {"redisplay", [&] { server.RemoteDispPending = true; }, true},
        {"TX TUNE", [&] { server.RemoteTunePending = true; }, true},
        {"refresh", [&] { server.RemotePanelPending = true; }, true},
        {"a client came", [&] { server.RemoteClients = 1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr.CurState.Speaker = false;
        view.blinkEnabled = true;
        server.RemoteClients = 0;
        tick();
        EXPECT_FALSE(housekeeping.HasWork()) << "after a tick that left nothing";
        c.change();
        EXPECT_EQ(housekeeping.HasWork(), c.work);
        tick();
        // Only the blink goes on; what the tick did is done.
        EXPECT_EQ(housekeeping.HasWork(), tr.CurState.Speaker && view.blinkEnabled);
    }
    EXPECT_TRUE(RemoteHousekeeping(radio, server, view).HasWork()) << "before its first tick: the lamp";
}
