#pragma once
// What the program believes of the unit's keying: whether it transmits (the
// Transmitting field of CurState), whether the last TRANSMIT or remote PTT keyed it
// (the 2 s transmit repeat then re-sends the on), and whether a TRANSMIT off is owed
// to the unit (it goes out from its retry once the link is free). The panel's
// KeyOperations::WriteTransmission is the one writer of all of it, under the rule
// below; the tests' radios keep their transmission under the same rule.
struct Transmission {
    bool transmitting = false;
    bool keyed = false;  // implies transmitting
    bool offOwed = false;
    // The owed off is owed because the unit did not take it (implies offOwed): that
    // failure was reported, and its retries go out at the transmit repeat's pace,
    // reporting none. Otherwise an owed off waits for the link to be free.
    bool offNotTaken = false;

    bool operator==(const Transmission&) const = default;

    // The rule of every write: what the program believes after next is written over
    // this belief, with the transmitter switched as txOn says.
    //  - A transmission (or its keying) is never begun with the transmitter off. One
    //    that is believed already lasts (a load wrote TXOn from its file before the
    //    restore's TX command settles it: the unit may still transmit); only Settled or
    //    an off ends it.
    //  - Nothing repeats an on while receiving: keyed only with transmitting.
    constexpr Transmission Written(Transmission next, bool txOn) const {
        if (!txOn && !transmitting) next.transmitting = false;
        if (!txOn && !keyed) next.keyed = false;
        if (!next.transmitting) next.keyed = false;
        if (!next.offOwed) next.offNotTaken = false;
        return next;
    }
    // The owed off alone, as it is: receiving, nothing keyed.
    constexpr Transmission OwedOffOnly() const { return {.offOwed = offOwed, .offNotTaken = offNotTaken}; }
    // The unit's transmitter is known to be as txOn says (TX ON/OFF, a restore's TX
    // command taken, the readout, the antenna-off item): switched off, it transmits no
    // more (an owed off stays owed: a "#" to a unit that does not transmit does no harm);
    // switched on, the belief stays as it is.
    constexpr Transmission Settled(bool txOn) const { return txOn ? *this : OwedOffOnly(); }
    // A TRANSMIT off the unit did not take while the program believed it keyed: it may
    // still transmit. With the transmitter on it shows transmitting, with nothing
    // repeating the on (TRANSMIT offers the off again); with it off nothing may show
    // transmitting, and the off stays owed.
    static constexpr Transmission OffNotTaken(bool txOn) {
        return txOn ? Transmission{.transmitting = true} : Transmission{.offOwed = true, .offNotTaken = true};
    }
};
