#include "StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QSocketNotifier>
#include <cerrno>

namespace {

// The handler's end of the pipe (-1: no object active). Written only while the
// handler is not installed for any signal.
volatile sig_atomic_t writeEnd = -1;
// Each signal of Numbers has arrived once since the handler was installed.
volatile sig_atomic_t arrived[StopSignals::Numbers.size()] = {};
// A repeat is reported, not given its default action.
volatile sig_atomic_t repeatsHeld = 0;

std::size_t indexOf(int number) {
    for (std::size_t i = 0; i < StopSignals::Numbers.size(); ++i)
        if (StopSignals::Numbers[i] == number) return i;
    return 0;
}

// Runs on whatever thread the signal interrupts: only async-signal-safe calls.
void onStopSignal(int number) {
    const int savedErrno = errno;
    const std::size_t i = indexOf(number);
    if (arrived[i] && !repeatsHeld) {
        // The same again: its default action, once this handler returns (the signal is
        // held off until then).
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(number, &fallback, nullptr);
        raise(number);
        errno = savedErrno;
        return;
    }
    arrived[i] = 1;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe (signals nobody read yet) loses nothing that matters: one byte is
    // enough to start the close-down.
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    if (writeEnd >= 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd_ = ends[0];
    writeEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &StopSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // The three are held off while the handler runs, so that it finishes before any
    // of them takes its default action; interrupted system calls resume.
    sigemptyset(&action.sa_mask);
    for (const int number : Numbers) sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (auto& once : arrived) once = 0;
    for (std::size_t i = 0; i < Numbers.size(); ++i) {
        struct sigaction found {};
        if (sigaction(Numbers[i], nullptr, &found) != 0 || found.sa_handler == SIG_IGN) continue;
        previous_[i] = found;
        installed_[i] = sigaction(Numbers[i], &action, nullptr) == 0;
    }
}

StopSignals::~StopSignals() {
    if (readEnd_ < 0) return;
    for (std::size_t i = 0; i < Numbers.size(); ++i)
        if (installed_[i]) sigaction(Numbers[i], &previous_[i], nullptr);
    notifier_.reset();
    close(writeEnd);
    writeEnd = -1;
    close(readEnd_);
}

void StopSignals::HoldRepeats(bool hold) {
    repeatsHeld = hold ? 1 : 0;
}

void StopSignals::readPipe() {
    // The pipe is emptied before anyone hears of it: what a receiver starts may process
    // events, and the notifier must not find the same bytes again in them.
    QByteArray numbers;
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = read(readEnd_, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        numbers.append(reinterpret_cast<const char*>(bytes), n);
    }
    for (const char number : std::as_const(numbers)) emit Received(static_cast<unsigned char>(number));
}
