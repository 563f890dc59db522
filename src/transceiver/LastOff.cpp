#include "LastOff.h"

#include <thread>

#include "CuCommands.h"
#include "CuLink.h"
#include "LinkHost.h"

bool LastOff::Carry(bool endLink) {
    CuLink& link = link_;
    giveUpAt_ = Clock::now() + Bound;
    // The line and CmdBusy are held for the whole of it, and handed back as they were
    // (it may run in the reconnection's pause of a send that met a DLE).
    const bool wasInFlight = link.inFlight_;
    const bool wasBusy = link.CmdBusy;
    link.lastOffRunning_ = true;
    link.inFlight_ = true;
    link.CmdBusy = true;
    const bool taken = carry(endLink);
    link.ClosePort();
    link.inFlight_ = wasInFlight;
    link.CmdBusy = wasBusy;
    link.lastOffRunning_ = false;
    if (!taken) {
        //% "TRANSMIT off not taken: the unit may still be transmitting."
        link.host_.AddMessage(qtTrId("skanti.lastoffnottaken"));
    }
    return taken;
}

bool LastOff::carry(bool endLink) {
    CuLink& link = link_;
    bool opening = link.linkDropped_;
    // A line gone (the adapter unplugged) takes nothing more.
    if (link.PortOpen() && link.port().lineLost()) return false;
    if (!link.PortOpen()) {
        if (!link.OpenPort() || !link.SetLine()) return false;
        opening = true;
    }
    bool taken = false;
    for (int openings = 0;;) {
        Sent sent = Sent::Taken;
        if (opening) {
            if (openings++ == MaxOpenings) return false;
            sent = reopen();
        }
        if (sent == Sent::Taken) sent = send(std::string(cu::cmdTransmitOff));
        if (sent == Sent::Dropped) {
            opening = true;
            continue;
        }
        if (sent == Sent::Lost) return false;
        taken = sent == Sent::Taken;
        break;
    }
    // A unit that did not take the off still holds the link: it is ended all the same.
    if (endLink) send(std::string(cu::cmdCloseRemote));
    return taken;
}

LastOff::Sent LastOff::reopen() {
    CuLink& link = link_;
    const auto resume = link.droppedAt_ + CuLink::ReconnectPause;
    const auto now = Clock::now();
    if (link.linkDropped_ && resume > now) {
        const auto until = std::min(resume, giveUpAt_);
        link.WaitTimeSecs(std::chrono::duration<double>(until - now).count(), QString(), true);
    }
    for (const std::string_view part :
         {cu::cmdOpenRemote, cu::cmdCancel, cu::cmdEnter, cu::cmdEnter, cu::cmdEnter}) {
        const Sent sent = send(std::string(part));
        if (sent != Sent::Taken) return sent;
    }
    link.linkDropped_ = false;
    return Sent::Taken;
}

LastOff::Sent LastOff::send(const std::string& text) {
    CuLink& link = link_;
    link.traceSent(text);
    for (const char c : text) {
        if (link.options_.InterCharDelay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(link.options_.InterCharDelay));
        switch (link.sendCharacter(static_cast<uint8_t>(c), giveUpAt_)) {
            case CuLink::Sent::Taken:
                break;
            case CuLink::Sent::Dropped:
                // The text of the link's own reconnection (CuLink.cpp).
                link.host_.AddMessage(qtTrId("skanti.dlerec"));
                return Sent::Dropped;
            case CuLink::Sent::Lost:
                link.logLineLost();
                return Sent::Lost;
            case CuLink::Sent::Failed:
                return Sent::Failed;
        }
    }
    return Sent::Taken;
}
