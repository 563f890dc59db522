#pragma once
// One client's received bytes cut into messages. TCP is a stream: a command may come in
// pieces and several may come together, so every client has a buffer of its own and a
// message is one line ended by LF (CR LF too; the interpreter drops the CR with the
// other control bytes at the ends). A remainder without LF becomes a message when the
// server sees the client fall silent (TakeRemainder), so a hand-typed command without a
// line end still works.
//
// A line longer than MaxLine bytes is never run in pieces: it is reported once as
// overlong as soon as it is known to be too long, and its bytes are dropped up to and
// including its LF (or until the next pause). The buffer never holds more than
// Capacity bytes; the server reads no more from the socket than Room() allows, so a
// client that sends faster than its commands run waits in TCP's own flow control.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

class RemoteLineBuffer {
  public:
    static constexpr qsizetype MaxLine = 255;
    static constexpr qsizetype Capacity = 4096;

    struct Line {
        QByteArray text;        // without its LF; empty for an overlong line
        bool overlong = false;  // the line was longer than MaxLine: answer RPRT -1
    };

    // Bytes that may be appended now (Capacity less what is held).
    qsizetype Room() const { return Capacity - held_.size(); }
    // Appends at most Room() bytes of data; returns how many were taken.
    qsizetype Append(QByteArrayView data);
    // The next message, in the order received: a complete line, or the report of an
    // overlong one. Empty when no complete line is held.
    std::optional<Line> Next();
    // True when bytes of an unfinished line are held (or an overlong one is being
    // dropped): the pause that ends it is pending.
    bool HasRemainder() const { return !held_.isEmpty() || dropping_; }
    // The pause after the last bytes ends the unfinished line: it is returned as a
    // message (nothing when it was being dropped as overlong, or when none is held).
    // Only when no complete line is held (call Next() until it is empty first).
    std::optional<Line> TakeRemainder();
    // Forgets everything held (the client is closing).
    void Clear();

  private:
    QByteArray held_;        // complete lines, then at most one unfinished line
    qsizetype scanned_ = 0;  // bytes of held_ known to hold no LF
    bool dropping_ = false;  // dropping the rest of an overlong line up to its LF
};
