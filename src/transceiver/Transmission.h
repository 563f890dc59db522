#pragma once
// What the program believes of the unit's keying: whether it transmits (the
// Transmitting field of CurState), whether the last TRANSMIT or remote PTT keyed it
// (the 2 s transmit repeat then re-sends the on), and whether a TRANSMIT off is owed
// to the unit (it goes out from its retry once the link is free, or first thing at the
// next power-on of the run). The panel's KeyOperations::holdTransmission is the one
// writer of all of it; it is reached under the rules below, and the tests' radios keep
// their transmission under the same rules.
struct Transmission {
    bool transmitting = false;
    bool keyed = false;  // implies transmitting
    bool offOwed = false;
    // The owed off is owed because the unit did not take it (implies offOwed): its
    // retries go out at the transmit repeat's pace and report nothing (the key's and
    // the let-go's failure was reported once; a remote receive reports through its
    // reply code alone). Otherwise an owed off waits for the link to be free.
    bool offNotTaken = false;

    bool operator==(const Transmission&) const = default;

    // The unit may be keyed: a transmission is believed, or an off is owed to it.
    constexpr bool MayBeKeyed() const { return transmitting || offOwed; }

    // The only ways a unit that may be keyed stops being so.
    enum class End {
        OffTaken,    // the unit took a TRANSMIT off
        SettledOff,  // the transmitter is known off (a TX OFF taken, the readout, the
                     // antenna-off item): it transmits no more; an owed off stays owed (a
                     // "#" to a unit that does not transmit does no harm)
        ResetTaken   // the unit took a reset, which ends any transmission
    };
    constexpr Transmission EndedBy(End end) const {
        return end == End::SettledOff ? OwedOffOnly() : Transmission{};
    }

    // The rule of every other write: what the program believes after next is written
    // over this belief, with the transmitter switched as txOn says.
    //  - A transmission (or its keying) is never begun with the transmitter off. One
    //    that is believed already lasts (a load wrote TXOn from its file before the
    //    restore's TX command settles it: the unit may still transmit).
    //  - Nothing repeats an on while receiving: keyed only with transmitting.
    //  - A unit that may be keyed stays so: a write that would end that (an off on its
    //    way, a link rebuilt or let go, a command the unit did not take) owes the off
    //    instead; an off owed already keeps its reason. Only EndedBy ends it.
    constexpr Transmission Written(Transmission next, bool txOn) const {
        if (!txOn && !transmitting) next.transmitting = false;
        if (!txOn && !keyed) next.keyed = false;
        if (!next.transmitting) next.keyed = false;
        if (!next.offOwed) next.offNotTaken = false;
        if (MayBeKeyed() && !next.MayBeKeyed())
            next = {.offOwed = true, .offNotTaken = offOwed && offNotTaken};
        return next;
    }
    // A command that changed nothing (nothing sent, or the unit did not take it) puts
    // back before, what it found, over this belief: unless this belief no longer holds
    // written, what the command wrote (a press, a remote command or a let-go in the
    // events of its send wrote another), which then stays.
    constexpr Transmission PutBack(const Transmission& before, const Transmission& written) const {
        return *this == written ? before : *this;
    }
    // The owed off alone, as it is: receiving, nothing keyed.
    constexpr Transmission OwedOffOnly() const { return {.offOwed = offOwed, .offNotTaken = offNotTaken}; }
    // The unit's transmitter is known to be as txOn says (TX ON/OFF, a restore's TX
    // command taken, the readout, the antenna-off item): switched off, the transmission
    // ends (End::SettledOff); switched on, the belief stays as it is.
    constexpr Transmission Settled(bool txOn) const { return txOn ? *this : EndedBy(End::SettledOff); }
    // A TRANSMIT off the unit did not take while the program believed it keyed: it may
    // still transmit. With the transmitter on it shows transmitting, with nothing
    // repeating the on (TRANSMIT offers the off again); with it off (or the radio being
    // let go) nothing may show transmitting, and the off stays owed.
    static constexpr Transmission OffNotTaken(bool txOn) {
        return txOn ? Transmission{.transmitting = true} : Transmission{.offOwed = true, .offNotTaken = true};
    }
};
