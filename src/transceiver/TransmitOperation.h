#pragma once
// TRANSMIT's one operation: the panel's key and the remote PTT run it (through
// KeyOperations::Transmit), and the tests' radios run it over a transmission of their
// own, so that all keep the keying by the same steps and the rules of Transmission.h.

#include "Transmission.h"

// What became of a TRANSMIT on or off.
enum class TransmitOutcome {
    Taken,        // the unit took it
    NotTaken,     // sent and not taken (also when the link was rebuilt meanwhile)
    Busy,         // the line was busy: nothing was sent (the key's off stays owed)
    NothingToDo,  // an on with the transmitter switched off: nothing can key it
    LetGo         // the radio was powered off or cycled in the events of the send
};

// Who asks: the key reports a failure in the log and leaves an off that met a busy
// line owed (it goes out once the line is free: never dropped); a remote command
// reports through its reply code alone, and a busy line changes nothing.
enum class TransmitCaller { Key, Remote };

// How a send to the unit ended (a key's, the '"' or '#' of TRANSMIT among them).
enum class TransmitSent {
    Taken,
    NotTaken,
    Excused,  // not taken, but the link was rebuilt: its power-on sent the owed off
    Refused,  // another exchange was on the wire: nothing went out
    LetGo     // powered off or cycled in the events of the send
};

// Radio: TransmissionNow, WriteTransmission, PutBackTransmission, EndTransmission and
// TransmitOffNotTaken as KeyOperations has them; TXOn() (the transmitter switched on);
// ExchangeInFlight() and Rebuilding() (a link being rebuilt after a DLE); and
// SendTransmit(on, report), which sends '"' (on) or '#' and, with report, logs
// "Command failed." for a send that was not taken.
template <class Radio>
TransmitOutcome RunTransmit(Radio& radio, bool on, TransmitCaller caller) {
    const bool key = caller == TransmitCaller::Key;
    // A press also waits out a link being rebuilt (its power-on sends the owed off
    // first); a remote command meets only the link's own refusal.
    const auto lineBusy = [&] { return radio.ExchangeInFlight() || (key && radio.Rebuilding()); };
    // A transmitter the operator switched off is never keyed, whoever asks.
    if (on && !radio.TXOn()) return TransmitOutcome::NothingToDo;
    // Keying the transmitter later, once the line is free, would surprise the operator.
    if (on && lineBusy()) return TransmitOutcome::Busy;
    // The new direction is believed while its command goes out: an on keys (an off
    // still owed gives way to it), an off is owed until the unit takes it.
    const Transmission before = radio.TransmissionNow();
    radio.WriteTransmission(on ? Transmission{.transmitting = true, .keyed = true} : Transmission{});
    const Transmission written = radio.TransmissionNow();
    const auto busy = [&] {
        if (on || !key) radio.PutBackTransmission(before, written);
        return TransmitOutcome::Busy;
    };
    if (lineBusy()) return busy();
    // An off whose failure was reported already (the unit did not take it before)
    // reports nothing again.
    switch (radio.SendTransmit(on, key && !written.offNotTaken)) {
        case TransmitSent::Taken:
            if (!on) radio.EndTransmission(Transmission::End::OffTaken);
            return TransmitOutcome::Taken;
        case TransmitSent::Refused:
            return busy();
        case TransmitSent::NotTaken:
            // The unit kept what it had: an on leaves the transmission as it was (keyed
            // and repeating, receiving, an off owed); an off to a unit believed
            // transmitting leaves it so (nothing repeats the on), and receiving stays
            // receiving with an owed off still owed. A write in the events of the send
            // stays (Transmission::PutBack).
            if (on || !before.transmitting)
                radio.PutBackTransmission(before, written);
            else
                radio.TransmitOffNotTaken();
            return TransmitOutcome::NotTaken;
        case TransmitSent::Excused:
            return TransmitOutcome::NotTaken;
        case TransmitSent::LetGo:
            break;
    }
    return TransmitOutcome::LetGo;
}
