/*
 * Plays the control unit on the master side of a pseudo-terminal, with one thread in loop() doing
 * all I/O. Bytes read from the program are recorded and handed to process() either at once or,
 * under line-speed emulation, once their computed arrival time comes through the inbound queue.
 * process() routes each byte to a status exchange, a reply pull, a self test or a command
 * character, whose answers go out through emit(), which writes directly or queues bytes by due
 * time in outbound. The public methods take the mutex m to change scripts, replies and the model
 * or to read the record, and emit() and shutDown() wake the thread through the eventfd so it
 * recomputes its timeout.
 */
#include "CuSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace cusim {

using namespace std::chrono_literals;

// One pull per character: "OK" becomes {"O","K"}, so each ACK releases one byte.
Pulls pullsOf(std::string_view text) {
    Pulls pulls;
    pulls.reserve(text.size());
    for (const char c : text) pulls.emplace_back(1, c);
    return pulls;
}

namespace edit {
// The pull count stays the same: Truncate(2) on five pulls empties pulls 2 to 4, so those ACKs get
// no answer, and the sixth ACK still closes the reply in onPull.
ReplyEdit Truncate(std::size_t keep) {
    return [keep](Pulls& p) {
        for (std::size_t i = keep; i < p.size(); ++i) p[i].clear();
    };
}
// The new text sets the pull count, so the ACK that closes the reply moves with it.
ReplyEdit Replace(std::string text) {
    return [text = std::move(text)](Pulls& p) { p = pullsOf(text); };
}
// The bytes go out in the same write as that pull's character; a pull past the end is ignored.
ReplyEdit Interleave(std::size_t pull, std::string bytes) {
    return [pull, bytes = std::move(bytes)](Pulls& p) {
        if (pull < p.size()) p[pull].insert(0, bytes);
    };
}
// The entry is kept empty rather than removed, so later pulls keep their positions.
ReplyEdit SilentPull(std::size_t pull) {
    return [pull](Pulls& p) {
        if (pull < p.size()) p[pull].clear();
    };
}
}  // namespace edit

// For example "A\r" becomes "A<0d>".
std::string printable(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127) {
            out.push_back(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%02x>", b);
            out += buf;
        }
    }
    return out;
}

namespace {

// Matched one byte at a time by trackOpening; completing it opens the link.
constexpr std::string_view OpeningSequence = "\x01\x02\x18\r\r\r";
constexpr std::size_t MaxCommandText = 64;  // enough for the longest command plus argument
// How long the unit takes before it sends the first result of a test step unasked.
constexpr auto SelfTestPause = 5ms;

// A due time already passed clamps to zero, so ppoll does not sleep; 1.5 s becomes {1, 500000000}.
timespec toTimespec(Clock::duration d) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(d, Clock::duration::zero()));
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns.count() / 1000000000);
    ts.tv_nsec = static_cast<long>(ns.count() % 1000000000);
    return ts;
}

}  // namespace

// Holds all simulator state; the fields from stop on are read and changed only with m held, by the
// thread and by the public methods alike.
struct CuSimulator::Impl {
    // Set once before the thread starts.
    int master = -1;
    int slave = -1;  // our own descriptor: keeps the line up across the program's close
    int wake = -1;   // eventfd: an API call changed the schedule, or stop
    std::string slavePath;
    std::string error;
    std::thread thread;

    mutable std::mutex m;
    mutable std::condition_variable received;
    // Set under m by shutDown and checked by loop at the top of each turn, so the thread returns
    // before the descriptors are closed.
    bool stop = false;

    // Line emulation.
    Clock::duration charTime{};
    // When each direction of the line is next free: each byte starts no earlier than this, so
    // bytes queue one character time apart.
    Clock::time_point rxFree{}, txFree{};
    struct Inbound {
        uint8_t byte;
        Clock::time_point arrival;
    };
    std::deque<Inbound> inbound;                      // read, not yet arrived
    std::multimap<Clock::time_point, char> outbound;  // due to be written
    // The margin before a due time at which loop stops sleeping and spins on a zero-timeout ppoll.
    static constexpr auto SpinBefore = 300us;

    // Answers and replies.
    Answer defaultAnswer = Answer::Ack();
    std::map<long, Answer> scripted;        // by command character number
    std::map<uint8_t, Answer> scriptedFor;  // the next of that byte
    std::map<long, ReplyEdit> edits;        // by reply number
    // Counts command characters only, not ACKs, '*' or status bytes; it is incremented before
    // nextAnswer looks up scripted[chars], so scriptAnswers' n = 1 means the next character.
    long chars = 0;
    // Counts replies begun by onPull; editReply keys an edit at replies + n, and onPull increments
    // before its lookup, so n = 1 is the next reply.
    long replies = 0;
    ReplyTable table = defaultReplyTable();
    UnitModel model;

    // Unit state.
    std::string commandText;  // since the last reply
    struct Reply {
        Pulls pulls;
        std::size_t next = 0;
    };
    // Present from the first ACK after a command until the ACK after its last pull; any command
    // character or '*' discards it.
    std::optional<Reply> reply;
    bool inStatus = false;
    std::vector<std::string> statusPulls;  // [0] with the lead byte, [i] for the i-th ACK
    std::size_t statusNext = 0;
    // With a repeating status script, ACKs past its end resend the last entry instead of going
    // unanswered.
    bool statusRepeats = false;
    bool linkOpen = false;
    // Index in OpeningSequence of the byte expected next.
    std::size_t openingStep = 0;
    int openings = 0;
    bool requireOpenLink = false;
    SelfTestStream selfTest;

    // Grows with every byte in both directions until clearRecord.
    std::vector<WireByte> record;

    // --- everything below runs with m held ---

    void setBaudLocked(int baud) {
        // Ten bit times per character: 2400 baud gives about 4.17 ms, 300 baud about 33.3 ms; zero
        // or a negative baud switches the emulation off.
        charTime =
            baud > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / baud))
                     : Clock::duration::zero();
    }

    // Each byte written is recorded with the time of its write; when the pty takes no more, the
    // rest is queued 1 ms later in outbound, keeping its order ahead of anything emitted
    // afterwards.
    void writeNow(std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                const auto now = Clock::now();
                for (ssize_t i = 0; i < n; ++i)
                    record.push_back({WireByte::Dir::ToProgram, static_cast<uint8_t>(bytes[done + i]), now});
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                // The pty is full (the program does not read): try the rest again soon.
                const auto later = Clock::now() + 1ms;
                for (std::size_t i = done; i < bytes.size(); ++i) outbound.emplace(later, bytes[i]);
                return;
            }
        }
    }

    // Sends bytes `delay` after `from`, through the emulated line when it is on.
    void emit(std::string_view bytes, Clock::time_point from, Clock::duration delay = {}) {
        if (bytes.empty()) return;
        // The direct path is taken only when nothing waits in outbound, so new bytes never
        // overtake queued ones.
        if (charTime == Clock::duration::zero() && delay == Clock::duration::zero() && outbound.empty()) {
            writeNow(bytes);
            return;
        }
        const auto ready = from + delay;
        for (const char c : bytes) {
            // Written when its last bit has reached the program.
            const auto done = std::max(ready, txFree) + charTime;
            if (charTime != Clock::duration::zero()) txFree = done;
            outbound.emplace(done, c);
        }
        // So loop recomputes its ppoll timeout for the new due time.
        wakeThread();
    }

    void wakeThread() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
    }

    // The numbered script wins over the by-byte script; each scripted answer is used once and
    // erased, and it is taken even for a character that is then ignored because the link is
    // closed.
    Answer nextAnswer(uint8_t b) {
        const auto take = [](auto& script, auto key, Answer& a) {
            const auto it = script.find(key);
            if (it == script.end()) return false;
            a = std::move(it->second);
            script.erase(it);
            return true;
        };
        Answer a;
        if (take(scripted, chars, a) || take(scriptedFor, b, a)) return a;
        return defaultAnswer;
    }

    // Tracks SOH STX CAN CR CR CR; true when the byte belongs to the opening.
    bool trackOpening(uint8_t b) {
        // On a mismatch an SOH restarts the match at step 1, so SOH SOH STX CAN CR CR CR still
        // opens the link.
        if (static_cast<char>(b) == OpeningSequence[openingStep]) {
            if (++openingStep == OpeningSequence.size()) {
                openingStep = 0;
                linkOpen = true;
                ++openings;
            }
            return true;
        }
        openingStep = b == SOH ? 1 : 0;
        return b == SOH;
    }

    // Leaving remote control ends everything in progress: the half-keyed command, the reply, the
    // status exchange and any self test.
    void dropLink() {
        linkOpen = false;
        openingStep = 0;
        model.cancelCommand();
        commandText.clear();
        reply.reset();
        inStatus = false;
        selfTest.stop();
    }

    // A result that leaves remote drops the link only after its bytes are scheduled, so they still
    // go out.
    void emitSelfTest(const SelfTestStream::Output& out, Clock::time_point at, Clock::duration delay) {
        emit(out.bytes, at, delay);
        if (out.leavesRemote) dropLink();
    }

    // The unit took command character b: a key of a running manual test, or a
    // character of a command for the model, which may start a self test.
    void takeCommandCharacter(uint8_t b, Clock::time_point at) {
        const char c = static_cast<char>(b);
        if (selfTest.takesKey(c)) {
            emitSelfTest(selfTest.onKey(c), at, SelfTestPause);
            return;
        }
        // A longer commandLog means the character completed a command; only then is that command
        // checked for a self-test kind.
        const std::size_t before = model.commandLog.size();
        model.takeCommandCharacter(c);
        if (model.commandLog.size() == before || model.commandLog.empty()) return;
        const auto kind = SelfTestStream::KindOf(model.commandLog.back());
        if (kind != SelfTestStream::Kind::None)
            emitSelfTest(selfTest.start(kind, model.selfTests), at, SelfTestPause);
    }

    // The longest command that ends the text wins: with entries "1" and "21" and text ending "21",
    // "21" is chosen; an empty entry never wins because bestLength starts at 0.
    const ReplyHandler* lookupReply() const {
        const ReplyHandler* best = nullptr;
        std::size_t bestLength = 0;
        for (const auto& [command, handler] : table) {
            if (command.size() > bestLength && commandText.ends_with(command)) {
                best = &handler;
                bestLength = command.size();
            }
        }
        return best;
    }

    // The first ACK after a command picks the handler, clears commandText and builds the pulls,
    // applying an edit numbered for this reply; with no handler, this and later ACKs find nothing
    // until a new command.
    void onPull(Clock::time_point at) {
        if (!reply) {
            const ReplyHandler* handler = lookupReply();
            commandText.clear();
            if (!handler) return;  // nothing to pull: never answered
            Reply r{pullsOf((*handler)(model))};
            ++replies;
            if (const auto it = edits.find(replies); it != edits.end()) {
                it->second(r.pulls);
                edits.erase(it);
            }
            reply = std::move(r);
        }
        // For reply "OK": the first ACK writes 'O', the second 'K', the third writes nothing and
        // ends the reply.
        if (reply->next < reply->pulls.size()) {
            emit(reply->pulls[reply->next++], at);
        } else {
            reply.reset();  // the ACK that closes the reply
        }
    }

    // The lead byte and the first status pull go out together, so statusNext starts at 1; when the
    // model does not answer status, nothing is sent and later ACKs go to onPull.
    void onStatusStart(Clock::time_point at) {
        reply.reset();
        if (!model.statusAnswers) return;
        inStatus = true;
        if (!model.statusScript.empty()) {
            statusPulls = model.statusScript;
            statusRepeats = model.statusScriptRepeats;
        } else {
            statusPulls.clear();
            for (const char c : model.takeStatusBytes()) statusPulls.emplace_back(1, c);
            statusRepeats = false;
        }
        statusNext = 1;
        emit(std::string(1, char(model.statusLead)) + statusPulls.front(), at);
    }

    void onCommandChar(uint8_t b, Clock::time_point at) {
        ++chars;
        reply.reset();
        commandText.push_back(static_cast<char>(b));
        // Only the last 64 characters are kept, which is all that the suffix lookup of lookupReply
        // needs.
        if (commandText.size() > MaxCommandText) commandText.erase(0, commandText.size() - MaxCommandText);

        // Taken before trackOpening, so the byte that completes the opening is answered even when
        // requireOpenLink is set, and a completed opening shows as a changed count.
        const bool wasOpen = linkOpen;
        const int openingsBefore = openings;
        const bool opening = trackOpening(b);
        Answer a = nextAnswer(b);
        if (requireOpenLink && !wasOpen && !opening) return;  // not in remote control: ignored
        // An echo replaces any scripted bytes with the received byte, and takes() then treats the
        // character as not acknowledged.
        if (a.echo) a.bytes = std::string(1, static_cast<char>(b));
        emit(a.bytes, at, a.delay);
        if (openings != openingsBefore) {
            model.cancelCommand();  // a fresh link starts with no half-keyed command
        } else if (!opening && b != DLE && takes(a)) {
            takeCommandCharacter(b, at);
        }
        // A DLE from the program, or an answer that leaves remote, closes the link after the
        // answer is scheduled.
        if (a.leavesRemote || b == DLE) dropLink();
    }

    // The unit took the character when it acknowledged it.
    static bool takes(const Answer& a) { return !a.echo && !a.bytes.empty() && a.bytes[0] == char(ACK); }

    // During a status exchange only ACK and CAN belong to it; an ACK past the end of a
    // non-repeating script answers nothing.
    void process(uint8_t b, Clock::time_point at) {
        if (inStatus) {
            if (b == ACK) {
                if (statusNext < statusPulls.size())
                    emit(statusPulls[statusNext++], at);
                else if (statusRepeats)
                    emit(statusPulls.back(), at);
                return;
            }
            inStatus = false;
            if (b == CAN) {
                if (model.statusTailAnswers) emit(std::string(1, char(model.statusTail)), at);
                return;
            }
            // Anything else abandons the exchange and is taken as it comes.
        }
        // While a self test runs, each ACK releases the test's next output instead of pulling a
        // reply.
        if (b == ACK && selfTest.running()) {
            emitSelfTest(selfTest.onAck(), at, {});
        } else if (b == ACK) {
            onPull(at);
        } else if (b == '*') {
            onStatusStart(at);
        } else {
            onCommandChar(b, at);
        }
    }

    // Times are taken at the read, not at arrival: at 2400 baud two bytes read together on a free
    // line arrive 4.17 and 8.33 ms later; notify_all wakes waitForReceived, which counts the
    // record.
    void onRead(const uint8_t* bytes, std::size_t n) {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < n; ++i) {
            record.push_back({WireByte::Dir::FromProgram, bytes[i], now});
            if (charTime == Clock::duration::zero()) {
                process(bytes[i], now);
            } else {
                const auto arrival = std::max(now, rxFree) + charTime;
                rxFree = arrival;
                inbound.push_back({bytes[i], arrival});
            }
        }
        received.notify_all();
    }

    // Runs what is due; returns the time of the next scheduled event, if any.
    std::optional<Clock::time_point> runDue() {
        // Repeats until nothing is due, since processing and writing take time during which more
        // becomes due; the inbound queue is in arrival order because rxFree only moves forward.
        for (;;) {
            const auto now = Clock::now();
            bool any = false;
            while (!inbound.empty() && inbound.front().arrival <= now) {
                const Inbound in = inbound.front();
                inbound.pop_front();
                process(in.byte, in.arrival);
                any = true;
            }
            std::string due;
            while (!outbound.empty() && outbound.begin()->first <= now) {
                due.push_back(outbound.begin()->second);
                outbound.erase(outbound.begin());
            }
            if (!due.empty()) {
                writeNow(due);
                any = true;
            }
            if (!any) break;
        }
        std::optional<Clock::time_point> next;
        if (!inbound.empty()) next = inbound.front().arrival;
        if (!outbound.empty() && (!next || outbound.begin()->first < *next)) next = outbound.begin()->first;
        return next;
    }

    // Line emulation keeps its times to a few microseconds: the simulator is the
    // measuring instrument of the line-speed benchmark, so its own wake-up latency must
    // not count against the program. While emulating it sleeps until shortly before a
    // due time and spins the rest. (It never spins after writing: the pty hands the
    // bytes over in a kernel worker that a spinning thread would hold up.)
    void loop() {
        // A timer slack of 1 ns keeps the kernel from deferring ppoll wake-ups past the computed
        // times.
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        uint8_t buf[256];
        for (;;) {
            std::optional<Clock::time_point> next;
            bool spin = false;
            {
                std::lock_guard lock(m);
                if (stop) return;
                next = runDue();
                if (charTime != Clock::duration::zero()) {
                    const auto now = Clock::now();
                    // Within 300 µs of the next event the thread spins; otherwise it sleeps until
                    // 300 µs before it.
                    spin = next && *next - now < SpinBefore;
                    if (next) *next -= SpinBefore;
                }
            }
            pollfd fds[2] = {{master, POLLIN, 0}, {wake, POLLIN, 0}};
            timespec ts{};  // zero: poll without sleeping
            if (next && !spin) ts = toTimespec(*next - Clock::now());
            // With nothing scheduled the null timeout blocks until the program writes or the
            // eventfd is signalled; without emulation the due time is used as is.
            const int r = ppoll(fds, 2, spin || next ? &ts : nullptr, nullptr);
            if (r < 0 && errno != EINTR) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            if (fds[1].revents & POLLIN) {
                uint64_t count = 0;
                // Reading the eventfd resets its counter, so the next ppoll does not return at
                // once.
                [[maybe_unused]] const ssize_t n = ::read(wake, &count, sizeof count);
            }
            if (fds[0].revents & POLLIN) {
                std::lock_guard lock(m);
                // The master is non-blocking, so this drains everything available and stops at
                // EAGAIN.
                for (;;) {
                    const ssize_t n = ::read(master, buf, sizeof buf);
                    if (n <= 0) break;
                    onRead(buf, static_cast<std::size_t>(n));
                }
            } else if (fds[0].revents & (POLLHUP | POLLERR)) {
                // Cannot happen while we hold the slave open; never spin if it does.
                std::this_thread::sleep_for(1ms);
            }
        }
    }

    // Any failing step stores its message through fail and returns false; descriptors already
    // opened stay for shutDown to close.
    bool open() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0) return fail("posix_openpt");
        if (grantpt(master) != 0 || unlockpt(master) != 0) return fail("grantpt/unlockpt");
        char name[128];
        if (ptsname_r(master, name, sizeof name) != 0) return fail("ptsname_r");
        slavePath = name;
        slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (slave < 0) return fail("open slave");
        termios t{};
        if (tcgetattr(slave, &t) != 0) return fail("tcgetattr");
        cfmakeraw(&t);
        // With VMIN and VTIME zero, reads on our slave descriptor never wait.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        if (tcsetattr(slave, TCSANOW, &t) != 0) return fail("tcsetattr");
        if (fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0) return fail("fcntl");
        wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake < 0) return fail("eventfd");
        return true;
    }

    bool fail(const char* what) {
        // errno is read at once, before any other call can change it.
        error = std::string(what) + ": " + std::strerror(errno);
        return false;
    }

    // Stops the thread and closes every descriptor of ours: the program's side of the
    // line sees a hang-up, as when an adapter is unplugged.
    void shutDown() {
        // The thread is stopped and joined before any descriptor closes, so it never polls a
        // closed one.
        if (thread.joinable()) {
            {
                std::lock_guard lock(m);
                stop = true;
            }
            wakeThread();
            thread.join();
        }
        // Each descriptor is set to -1 after closing, so shutDown from hangUp and again from the
        // destructor closes nothing twice.
        for (int* fd : {&wake, &slave, &master}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

    ~Impl() { shutDown(); }
};

CuSimulator::CuSimulator() : CuSimulator(Options{}) {}

CuSimulator::CuSimulator(Options options) : d_(std::make_unique<Impl>()) {
    // No lock is needed here: the thread does not exist yet.
    d_->setBaudLocked(options.baud);
    d_->requireOpenLink = options.requireOpenLink;
}

CuSimulator::~CuSimulator() = default;

void CuSimulator::hangUp() {
    d_->shutDown();
}

bool CuSimulator::start() {
    // A second start is a no-op that reports success.
    if (d_->thread.joinable()) return true;
    if (!d_->open()) return false;
    // The thread holds a raw pointer to Impl, whose destructor joins it before Impl is freed.
    d_->thread = std::thread([impl = d_.get()] { impl->loop(); });
    return true;
}

std::string CuSimulator::error() const {
    std::lock_guard lock(d_->m);
    return d_->error;
}

std::string CuSimulator::slavePath() const {
    std::lock_guard lock(d_->m);
    return d_->slavePath;
}

void CuSimulator::setDefaultAnswer(Answer answer) {
    std::lock_guard lock(d_->m);
    d_->defaultAnswer = std::move(answer);
}

void CuSimulator::scriptAnswers(int n, std::vector<Answer> answers) {
    std::lock_guard lock(d_->m);
    // With chars at 10, n = 1 and three answers, characters 11, 12 and 13 get them; keys at or
    // below the current count are never looked up, since chars only grows.
    long at = d_->chars + n;
    for (auto& a : answers) d_->scripted[at++] = std::move(a);
}

void CuSimulator::scriptAnswer(int n, Answer answer, int times) {
    // A count of zero or less schedules nothing.
    scriptAnswers(n, std::vector<Answer>(static_cast<std::size_t>(std::max(times, 0)), answer));
}

void CuSimulator::scriptAnswerTo(uint8_t byte, Answer answer) {
    std::lock_guard lock(d_->m);
    // One pending answer per byte value: a second call replaces the first.
    d_->scriptedFor[byte] = std::move(answer);
}

void CuSimulator::clearScript() {
    std::lock_guard lock(d_->m);
    d_->scripted.clear();
    d_->scriptedFor.clear();
    d_->edits.clear();
    // The reply table and the model are left as they are.
    d_->defaultAnswer = Answer::Ack();
}

void CuSimulator::setReply(const std::string& command, std::string text) {
    setReplyHandler(command, [text = std::move(text)](UnitModel&) { return text; });
}

void CuSimulator::setReplyHandler(const std::string& command, ReplyHandler handler) {
    std::lock_guard lock(d_->m);
    d_->table[command] = std::move(handler);
}

void CuSimulator::editReply(int n, ReplyEdit edit) {
    std::lock_guard lock(d_->m);
    d_->edits[d_->replies + n] = std::move(edit);
}

void CuSimulator::update(const std::function<void(UnitModel&)>& change) {
    std::lock_guard lock(d_->m);
    change(d_->model);
}

UnitModel CuSimulator::model() const {
    std::lock_guard lock(d_->m);
    return d_->model;
}

void CuSimulator::setBaud(int baud) {
    std::lock_guard lock(d_->m);
    d_->setBaudLocked(baud);
}

void CuSimulator::inject(std::string bytes) {
    std::lock_guard lock(d_->m);
    // Under emulation injected bytes wait their turn behind answers already queued.
    d_->emit(bytes, Clock::now());
}

bool CuSimulator::linkOpen() const {
    std::lock_guard lock(d_->m);
    return d_->linkOpen;
}

int CuSimulator::linkOpenings() const {
    std::lock_guard lock(d_->m);
    return d_->openings;
}

int CuSimulator::commandCharacters() const {
    std::lock_guard lock(d_->m);
    return static_cast<int>(d_->chars);
}

std::vector<WireByte> CuSimulator::wire() const {
    return wireSince(0);
}

std::vector<WireByte> CuSimulator::wireSince(std::size_t index) const {
    std::lock_guard lock(d_->m);
    // An index at or past the end gives an empty record.
    if (index >= d_->record.size()) return {};
    return {d_->record.begin() + static_cast<std::ptrdiff_t>(index), d_->record.end()};
}

namespace {
std::string bytesOf(const std::vector<WireByte>& record, WireByte::Dir dir) {
    std::string out;
    for (const auto& w : record)
        if (w.dir == dir) out.push_back(static_cast<char>(w.byte));
    return out;
}
}  // namespace

std::string CuSimulator::received() const {
    std::lock_guard lock(d_->m);
    return bytesOf(d_->record, WireByte::Dir::FromProgram);
}

std::string CuSimulator::sent() const {
    std::lock_guard lock(d_->m);
    return bytesOf(d_->record, WireByte::Dir::ToProgram);
}

std::size_t CuSimulator::receivedCount() const {
    std::lock_guard lock(d_->m);
    return static_cast<std::size_t>(
        std::count_if(d_->record.begin(), d_->record.end(),
                      [](const WireByte& w) { return w.dir == WireByte::Dir::FromProgram; }));
}

// The predicate recounts the whole record on each wake; a count of 0 returns true at once, and
// after clearRecord counting starts again from zero.
bool CuSimulator::waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(d_->m);
    return d_->received.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(
                   d_->record.begin(), d_->record.end(),
                   [](const WireByte& w) { return w.dir == WireByte::Dir::FromProgram; })) >= count;
    });
}

void CuSimulator::clearRecord() {
    std::lock_guard lock(d_->m);
    d_->record.clear();
}

}  // namespace cusim
