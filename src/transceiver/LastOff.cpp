/*
 * Carries TRANSMIT off over the CU link as its last command before the port is let go, optionally
 * followed by the close command (cmdCloseRemote). For its whole scope, a Hold marks the link's
 * input as held, an exchange as in flight and CmdBusy as set. A Hold made for the off also sets
 * lastOffRunning_ and tells the host. Carry sets the deadline, and carry opens the port if needed,
 * reopens a dropped link at most MaxOpenings times and sends the off. Every send goes through
 * Send, which maps the link's outcome and logs drops and lost lines.
 */
#include "LastOff.h"

#include <algorithm>

#include "CuCommands.h"
#include "LinkHost.h"

// The three flags are saved before they are set, so the destructor puts back what was there rather
// than clearing it: a hold made inside another exchange leaves the outer one's flags set.
LastOffLine::Hold::Hold(CuLink& link, bool forTheOff)
    : link_(link),
      forTheOff_(forTheOff),
      wasInputHeld_(link.inputHeld_),
      wasInFlight_(link.inFlight_),
      wasBusy_(link.CmdBusy) {
    link_.inputHeld_ = true;
    link_.inFlight_ = true;
    link_.CmdBusy = true;
    if (!forTheOff_) return;
    link_.lastOffRunning_ = true;
    link_.host_.LastOffRuns(true);
}

LastOffLine::Hold::~Hold() {
    link_.inputHeld_ = wasInputHeld_;
    link_.inFlight_ = wasInFlight_;
    link_.CmdBusy = wasBusy_;
    if (!forTheOff_) return;
    link_.lastOffRunning_ = false;
    link_.host_.LastOffRuns(false);
}

LastOffLine::Sent LastOffLine::Send(CuLink& link, const std::string& text, Clock::time_point giveUpAt) {
    link.traceSent(text);
    switch (link.sendCharacters(text, giveUpAt)) {
        case CuLink::Sent::Taken:
            return Sent::Taken;
        case CuLink::Sent::Dropped:
            // The text of the link's own reconnection (CuLink.cpp).
            Log(link, qtTrId("skanti.dlerec"));
            return Sent::Dropped;
        case CuLink::Sent::Lost:
            link.logLineLost();
            return Sent::Lost;
        // Failed leaves the switch and reaches the return below it, as does any outcome not
        // listed.
        case CuLink::Sent::Failed:
            break;
    }
    return Sent::Failed;
}

void LastOffLine::Log(CuLink& link, const QString& text) {
    link.host_.AddMessage(text);
}

bool LastOff::Carry(bool endLink) {
    // giveUpAt_ is read by every send and by reopen's wait, so it is set before carry runs: Bound
    // after now, that is 30 s.
    giveUpAt_ = Clock::now() + Bound;
    bool taken = false;
    {
        const LastOffLine::Hold hold(link_, true);
        taken = carry(endLink);
        // The port is closed inside the block, while the hold still marks the link busy; the flags
        // are restored only after the close.
        link_.ClosePort();
    }
    if (!taken) {
        //% "TRANSMIT off not taken: the unit may still be transmitting."
        LastOffLine::Log(link_, qtTrId("skanti.lastoffnottaken"));
    }
    return taken;
}

void LastOff::EndLink() {
    giveUpAt_ = Clock::now() + Bound;
    const LastOffLine::Hold hold(link_, false);
    // The close command goes out only to an open port whose line is not lost and whose link has
    // not dropped; the port is closed either way.
    if (link_.PortOpen() && !link_.port().lineLost() && !LastOffLine::LinkDropped(link_))
        send(cu::cmdCloseRemote);
    link_.ClosePort();
}

bool LastOff::carry(bool endLink) {
    // A link the unit dropped must be opened again even though the port is still open.
    bool opening = LastOffLine::LinkDropped(link_);
    // A line gone (the adapter unplugged) takes nothing more.
    if (link_.PortOpen() && link_.port().lineLost()) return false;
    if (!link_.PortOpen()) {
        if (!link_.OpenPort() || !link_.SetLine()) return false;
        opening = true;
    }
    bool taken = false;
    // The check runs before openings is raised, so the opening runs at most MaxOpenings (3) times:
    // with openings at 0, 1 and 2 it reopens, and at 3 it gives up.
    for (int openings = 0;;) {
        Sent sent = Sent::Taken;
        if (opening) {
            if (openings++ == MaxOpenings) return false;
            sent = reopen();
        }
        if (sent == Sent::Taken) sent = send(cu::cmdTransmitOff);
        // A drop on the reopen or on the off itself leads to another opening, within the
        // MaxOpenings limit.
        if (sent == Sent::Dropped) {
            opening = true;
            continue;
        }
        if (sent == Sent::Lost) return false;
        // Failed leaves taken false but still breaks out, so with endLink the close command is
        // still sent.
        taken = sent == Sent::Taken;
        break;
    }
    // A unit that did not take the off still holds the link: it is ended all the same.
    if (endLink) send(cu::cmdCloseRemote);
    return taken;
}

LastOff::Sent LastOff::reopen() {
    const auto resume = LastOffLine::PauseEnds(link_);
    const auto now = Clock::now();
    // It waits only when the link is dropped and its pause has not yet ended, and never past the
    // deadline: with a pause ending in 5 s and the deadline in 2 s, it waits 2 s.
    if (LastOffLine::LinkDropped(link_) && resume > now) {
        const auto until = std::min(resume, giveUpAt_);
        link_.WaitTimeSecs(std::chrono::duration<double>(until - now).count(), QString(), true);
    }
    // The parts go out in order; the first outcome other than Taken is returned, and Opened is not
    // called.
    for (const std::string_view part : CuLink::OpeningParts) {
        const Sent sent = send(part);
        if (sent != Sent::Taken) return sent;
    }
    LastOffLine::Opened(link_);
    return Sent::Taken;
}
