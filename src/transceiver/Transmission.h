#pragma once
// What the program believes of the unit's keying: whether it transmits (the
// Transmitting field of CurState), whether the last TRANSMIT or remote PTT keyed it
// (the 2 s transmit repeat then re-sends the on), and whether a TRANSMIT off is owed
// to the unit (it goes out from its retry once the link is free). The panel's
// KeyOperations::WriteTransmission is the one writer of all three.
struct Transmission {
    bool transmitting = false;
    bool keyed = false;  // implies transmitting
    bool offOwed = false;

    bool operator==(const Transmission&) const = default;
};
