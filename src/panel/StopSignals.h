#pragma once
// The signals that ask the program to end (SIGTERM from a shutdown, a logout or kill;
// SIGHUP from a closed terminal; SIGINT from Ctrl+C), delivered as a Qt signal on the
// thread that built the object, from its event loop.
//
// The asynchronous handler does no more than is safe there: it writes the signal's
// number to a pipe. A socket notifier on the other end of the pipe emits Received once
// the event loop (or an event pass inside a wait) reads it. The same signal again ends
// the process at once with the signal's default action, whatever the first one started
// (a second Ctrl+C), except while repeats are held (the last off runs: the unit must be
// unkeyed first); one held is reported and ends nothing. The other two are reported as
// well; a logout sends SIGTERM and SIGHUP together, and the second must not cut short
// the close-down the first started (the receiver starts no second one).
//
// A signal that is ignored when the object is built (a program started under nohup,
// or in the background by a non-interactive shell) stays ignored. The destructor puts
// back the actions it found. Only one object may exist at a time: the handler reaches
// its pipe through a descriptor of this file.

#include <QObject>
#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

class StopSignals : public QObject {
    Q_OBJECT
  public:
    // SIGTERM, SIGHUP and SIGINT.
    static constexpr std::array<int, 3> Numbers{SIGTERM, SIGHUP, SIGINT};

    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when no pipe could be made, or another object is active: the signals then
    // keep the actions they had.
    bool Active() const { return readEnd_ >= 0; }
    // While hold is true a repeated signal is reported, not given its default action.
    static void HoldRepeats(bool hold);

  signals:
    // signalNumber is SIGTERM, SIGHUP or SIGINT.
    void Received(int signalNumber);

  private:
    void readPipe();

    int readEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, Numbers.size()> previous_{};
    std::array<bool, Numbers.size()> installed_{};
};
