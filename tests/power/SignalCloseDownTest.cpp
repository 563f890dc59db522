// The real program ended by a stop signal, as a shutdown, a logout, a closed terminal
// or Ctrl+C end it: it closes down as Exit does, without the question. Another stop
// signal meanwhile (a logout sends SIGTERM and SIGHUP together) leaves that close-down
// to its end; the same one again ends the process at once. The program runs on Qt's
// VNC platform, so the test clicks SUPPLY ON/OFF through the program's own input path;
// the simulated unit runs in the test and records the wire.

#include <signal.h>
#include <sys/types.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <functional>

#include "CuSimulator.h"
#include "PanelFixture.h"
#include "RadioState.h"
#include "VncScreen.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const QDateTime LongAgo(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC);

// A port nobody listens on at the moment.
quint16 freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// The centre of SUPPLY ON/OFF in its power-off light red, when the key is on screen.
std::optional<QPoint> supplyKeyCentre(const QImage& screen) {
    qint64 sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb p = screen.pixel(x, y);
            if (qRed(p) > 220 && qGreen(p) > 90 && qGreen(p) < 170 && qBlue(p) > 90 && qBlue(p) < 170) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    if (count < 500) return std::nullopt;
    return QPoint(int(sumX / count), int(sumY / count));
}

class SignalCloseDown : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.error();
        folders = startup::Folders(home.path(), BuildDataDir());
        startup::CreateUserFolders(folders);
        serverPort = freePort();
        ASSERT_NE(serverPort, 0);
        TConfig settings = DefaultSettings();
        settings.radio.SerialPortName = QString::fromStdString(sim.slavePath());
        settings.radio.MStatus = false;
        settings.TCPServerHost = QStringLiteral("127.0.0.1");
        settings.TCPServerPort = serverPort;
        WriteSettingsFile(folders, settings);
        // An old date on the file shows whether the program wrote it again.
        QFile config(configPath());
        ASSERT_TRUE(config.open(QIODevice::ReadWrite));
        ASSERT_TRUE(config.setFileTime(LongAgo, QFileDevice::FileModificationTime));
    }
    void TearDown() override {
        if (program.state() == QProcess::NotRunning) return;
        program.kill();
        program.waitForFinished(5000);
    }

    QString configPath() const { return folders.ConfigDir + QLatin1String(ConfigFile::ConfigFileName); }
    QString lastStatePath() const { return folders.ConfigDir + QLatin1String(StateFiles::LastStateFileName); }
    bool configWritten() const { return QFileInfo(configPath()).lastModified() > LongAgo.addDays(1); }

    // Starts the program and waits until its panel is on the screen, which is after
    // the signals were taken over.
    void startProgram() {
        const quint16 vncPort = freePort();
        ASSERT_NE(vncPort, 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("vnc:size=800x600:port=%1").arg(vncPort));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("RAVOLENT_DATA_DIR"), BuildDataDir());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // The runner may have started the tests with some stop signals ignored; the
        // program keeps an ignored signal ignored, so it gets their default actions.
        program.setChildProcessModifier([] {
            for (const int number : {SIGTERM, SIGHUP, SIGINT}) ::signal(number, SIG_DFL);
        });
        program.start(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/src/ravolent"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(screen.Connect(vncPort, 20s)) << "the program's screen";
        const auto until = Clock::now() + 20s;
        while (!key && Clock::now() < until) {
            if (const std::optional<QImage> image = screen.Grab()) key = supplyKeyCentre(*image);
            if (!key) QThread::msleep(100);
        }
        ASSERT_TRUE(key) << "SUPPLY ON/OFF on the screen";
    }

    // Clicks SUPPLY ON/OFF and waits until the power-on has come to its end: the
    // remote-control server, started just before "Ready!", takes connections.
    void powerOn() {
        screen.Click(key->x(), key->y());
        const auto until = Clock::now() + 20s;
        bool listening = false;
        while (!listening && Clock::now() < until) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), serverPort);
            listening = probe.waitForConnected(200);
            if (!listening) QThread::msleep(100);
        }
        ASSERT_TRUE(listening) << "powered on";
        ASSERT_EQ(sim.linkOpenings(), 1);
        // What the power-on sent has all been answered.
        QThread::msleep(200);
    }

    // "T 1" from a remote-control client: the unit transmits.
    void keyRemotely() {
        QTcpSocket client;
        client.connectToHost(QStringLiteral("127.0.0.1"), serverPort);
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write("T 1\n");
        QByteArray reply;
        const auto until = Clock::now() + 10s;
        while (!reply.contains('\n') && Clock::now() < until)
            if (client.waitForReadyRead(200)) reply += client.readAll();
        ASSERT_EQ(reply, QByteArray("RPRT 0\n")) << "keyed";
        ASSERT_TRUE(sim.model().transmitting);
    }

    void sendSignal(int number) { ASSERT_EQ(::kill(pid_t(program.processId()), number), 0); }

    // The off carried on a new opening after the unit's DLE, from the off on.
    static inline const std::string OffOnANewOpening = "#\x06\x01\x02\x18\r\r\r#\x10";
    // Waits (10 s at most) until done(); done() at the end.
    static bool waitFor(const std::function<bool()>& done) {
        const auto until = Clock::now() + 10s;
        while (!done() && Clock::now() < until) QThread::msleep(10);
        return done();
    }
    // text on the wire after its first `before` bytes.
    bool onTheWire(const std::string& text, std::size_t before) const {
        return sim.received().find(text, before) != std::string::npos;
    }
    // The wire from the first '#' after its first `before` bytes (empty: none).
    std::string fromTheFirstOff(std::size_t before) const {
        const std::string wire = sim.received();
        const std::size_t off = wire.find('#', before);
        return off == std::string::npos ? std::string() : wire.substr(off);
    }

    // The program ended with status 0, the settings written and, after a power-on, the
    // last state the power-on loaded (the defaults: there was no file).
    void expectClosedDown(bool poweredOn) {
        ASSERT_TRUE(program.waitForFinished(15000)) << "the program ended";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(configWritten()) << "Config.xml written at the close-down";
        if (!poweredOn) {
            EXPECT_FALSE(QFile::exists(lastStatePath()));
            return;
        }
        QFile last(lastStatePath());
        ASSERT_TRUE(last.open(QIODevice::ReadOnly)) << "LastState.dat written at the close-down";
        const QByteArray bytes = last.readAll();
        ASSERT_EQ(bytes.size(), qsizetype(RadioStateSize));
        RadioStateImage image{};
        std::copy(bytes.begin(), bytes.end(), image.begin());
        TRadioState defaults;
        SetDefaultState(defaults);
        EXPECT_EQ(decodeRadioState(image).RXFreq, defaults.RXFreq) << "the state the power-on loaded";
    }

    TestHome home;
    cusim::CuSimulator sim;
    UserFolders folders;
    quint16 serverPort = 0;
    QProcess program;
    VncScreen screen;
    std::optional<QPoint> key;
};

struct SignalCase {
    const char* name;
    int number;
    bool poweredOn;
    int then = 0;  // another signal sent right after the first (0: none)
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class EachStopSignal : public SignalCloseDown, public ::testing::WithParamInterface<SignalCase> {};

// Powered on: the unit gets its DLE, the settings and the last state are written,
// and the program ends with status 0. Powered off: the unit hears nothing, the
// settings are written, no last state (none was loaded). A second, different signal
// right after the first changes nothing.
TEST_P(EachStopSignal, ClosesDownAsExitDoes) {
    const SignalCase& c = GetParam();
    ASSERT_FALSE(QFile::exists(lastStatePath()));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    if (c.poweredOn) {
        ASSERT_NO_FATAL_FAILURE(powerOn());
    }
    const std::size_t before = sim.receivedCount();
    ASSERT_NO_FATAL_FAILURE(sendSignal(c.number));
    if (c.then != 0) {
        ASSERT_NO_FATAL_FAILURE(sendSignal(c.then));
    }
    ASSERT_NO_FATAL_FAILURE(expectClosedDown(c.poweredOn));
    QThread::msleep(50);  // the last bytes reach the simulator's record
    if (c.poweredOn) {
        EXPECT_EQ(cusim::printable(sim.received().substr(before)), cusim::printable("\x10"))
            << "the close-down's DLE alone";
        EXPECT_FALSE(sim.linkOpen());
    } else {
        EXPECT_EQ(sim.receivedCount(), 0u) << "the port was never opened";
    }
}

const SignalCase signalCases[] = {
    {"TermPoweredOn", SIGTERM, true},
    {"HupPoweredOn", SIGHUP, true},
    {"IntPoweredOn", SIGINT, true},
    {"TermPoweredOff", SIGTERM, false},
    {"TermThenHupPoweredOn", SIGTERM, true, SIGHUP},  // a logout
};

INSTANTIATE_TEST_SUITE_P(Signals, EachStopSignal, ::testing::ValuesIn(signalCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SecondSignalCase {
    const char* name;
    int first;
    int second;
    bool endsTheProcess;
};

void PrintTo(const SecondSignalCase& c, std::ostream* os) {
    *os << c.name;
}

class SecondSignalInTheCloseDown : public SignalCloseDown,
                                   public ::testing::WithParamInterface<SecondSignalCase> {};

// A unit that stops answering keeps the close-down in its DLE's tries (5 x 1.6 s). The
// same signal again then ends the process at once, before the saves (a second Ctrl+C);
// another signal leaves the close-down to its end.
TEST_P(SecondSignalInTheCloseDown, TheSameEndsTheProcessAnotherLetsTheCloseDownEnd) {
    const SecondSignalCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(powerOn());
    const std::size_t before = sim.receivedCount();
    sim.setDefaultAnswer(cusim::Answer::Silence());
    ASSERT_NO_FATAL_FAILURE(sendSignal(c.first));
    ASSERT_TRUE(sim.waitForReceived(before + 1, 10s)) << "the close-down's DLE";
    EXPECT_EQ(cusim::printable(sim.received().substr(before, 1)), cusim::printable("\x10"));
    const auto dle = Clock::now();
    ASSERT_NO_FATAL_FAILURE(sendSignal(c.second));
    if (!c.endsTheProcess) {
        ASSERT_NO_FATAL_FAILURE(expectClosedDown(true));
        const std::string after = sim.received().substr(before);
        EXPECT_EQ(after.find_first_not_of('\x10'), std::string::npos)
            << "the DLE's tries, nothing after them: " << cusim::printable(after);
        return;
    }
    ASSERT_TRUE(program.waitForFinished(15000));
    // The tries would hold the close-down for 8 s.
    EXPECT_LT(Clock::now() - dle, 4s) << "not after the DLE's tries";
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the second signal";
    EXPECT_FALSE(QFile::exists(lastStatePath())) << "the close-down did not get to its saves";
}

const SecondSignalCase secondSignalCases[] = {
    {"IntThenIntEndsIt", SIGINT, SIGINT, true},
    {"TermThenTermEndsIt", SIGTERM, SIGTERM, true},
    {"TermThenIntLetsItEnd", SIGTERM, SIGINT, false},
    {"TermThenHupLetsItEnd", SIGTERM, SIGHUP, false},
};

INSTANTIATE_TEST_SUITE_P(Signals, SecondSignalInTheCloseDown, ::testing::ValuesIn(secondSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keyed from the remote-control port, the program gets SIGTERM and the unit answers the
// close-down's off with DLE: the off goes out again on a new opening, the unit ends
// unkeyed, and the program ends with status 0.
TEST_F(SignalCloseDown, AnOffAnsweredDleIsCarriedOnANewOpening) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(powerOn());
    ASSERT_NO_FATAL_FAILURE(keyRemotely());
    // The close-down's off is the first '#'; the transmit repeat's '"' go on until then.
    const std::size_t before = sim.receivedCount();
    sim.scriptAnswerTo('#', cusim::Answer::Dle());
    ASSERT_NO_FATAL_FAILURE(sendSignal(SIGTERM));
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program ended";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QThread::msleep(50);
    const std::string fromTheOff = fromTheFirstOff(before);
    ASSERT_FALSE(fromTheOff.empty()) << cusim::printable(sim.received());
    EXPECT_EQ(cusim::printable(fromTheOff), cusim::printable(OffOnANewOpening));
    EXPECT_FALSE(sim.model().transmitting) << "the unit ends unkeyed";
}

// Transmitting (keyed from the remote-control port), the unit then answers everything
// with DLE: the link is rebuilt, its opening fails, and the retry question is shown. A
// stop signal (a logout, where nobody answers the box) ends the program within the last
// off's bound (three openings, each answered DLE), with the settings and the last state
// saved; the box is left unanswered.
TEST_F(SignalCloseDown, ARebuiltLinksRetryQuestionDoesNotHoldIt) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(powerOn());
    ASSERT_NO_FATAL_FAILURE(keyRemotely());
    const std::size_t before = sim.receivedCount();
    sim.setDefaultAnswer(cusim::Answer::Dle());
    // The repeat's '"' (within 2 s), the reconnection's pause (3 s), then the new
    // opening's first character, whose DLE fails the opening: the question follows.
    const auto opening = Clock::now() + 15s;
    while (sim.received().find('\x01', before) == std::string::npos && Clock::now() < opening)
        QThread::msleep(20);
    ASSERT_NE(sim.received().find('\x01', before), std::string::npos) << "the rebuilt link's opening";
    QThread::msleep(500);
    ASSERT_EQ(program.state(), QProcess::Running) << "the question is open";
    const auto signalled = Clock::now();
    ASSERT_NO_FATAL_FAILURE(sendSignal(SIGTERM));
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program ended";
    EXPECT_LT(Clock::now() - signalled, 25s) << "not held by the question";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(configWritten()) << "Config.xml written at the close-down";
    EXPECT_TRUE(QFile::exists(lastStatePath())) << "LastState.dat written at the close-down";
}

// The same stop signal twice: the second comes 0.5 s into the pause after the unit
// answered the close-down's off with DLE. It waits for the last off, which carries the
// off on a new opening; the program then ends with status 0, the unit unkeyed.
TEST_F(SignalCloseDown, TheSameSignalTwiceInsideTheLastOffWaitsForIt) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(powerOn());
    ASSERT_NO_FATAL_FAILURE(keyRemotely());
    const std::size_t before = sim.receivedCount();
    sim.scriptAnswerTo('#', cusim::Answer::Dle());
    ASSERT_NO_FATAL_FAILURE(sendSignal(SIGTERM));
    // Our ACK of the unit's DLE starts the pause.
    ASSERT_TRUE(waitFor([&] { return onTheWire("#\x06", before); })) << "the off answered DLE";
    QThread::msleep(500);
    ASSERT_EQ(program.state(), QProcess::Running);
    ASSERT_NO_FATAL_FAILURE(sendSignal(SIGTERM));
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program ended";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not ended by the second signal";
    EXPECT_EQ(program.exitCode(), 0);
    QThread::msleep(50);
    const std::string fromTheOff = fromTheFirstOff(before);
    ASSERT_FALSE(fromTheOff.empty()) << cusim::printable(sim.received());
    EXPECT_EQ(cusim::printable(fromTheOff), cusim::printable(OffOnANewOpening));
    EXPECT_FALSE(sim.model().transmitting) << "the unit ends unkeyed";
}

// SUPPLY ON/OFF while the unit transmits, its off answered DLE; File > Exit chosen from
// the keyboard (Alt+F, E) in the pause that follows. The input waits for the last off,
// which carries the off on a new opening and ends the link: no question opens inside
// it to hold it.
TEST_F(SignalCloseDown, AnExitChosenInsideALetGosLastOffWaitsForIt) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(powerOn());
    ASSERT_NO_FATAL_FAILURE(keyRemotely());
    const std::size_t before = sim.receivedCount();
    sim.scriptAnswerTo('#', cusim::Answer::Dle());
    screen.Click(key->x(), key->y());
    ASSERT_TRUE(waitFor([&] { return onTheWire("#\x06", before); })) << "the let-go's off answered DLE";
    QThread::msleep(500);
    screen.Type('f', 0xffe9);
    QThread::msleep(200);
    screen.Type('e');
    waitFor([&] { return fromTheFirstOff(before) == OffOnANewOpening; });
    const std::string fromTheOff = fromTheFirstOff(before);
    ASSERT_FALSE(fromTheOff.empty());
    EXPECT_EQ(cusim::printable(fromTheOff), cusim::printable(OffOnANewOpening)) << "the question did not hold it";
    EXPECT_FALSE(sim.model().transmitting);
    // The keys made meanwhile come after it, all at once: the menu opens, and whether its
    // Exit or the question is open then is the window system's affair. A stop signal ends
    // the program whichever it is.
    ASSERT_EQ(program.state(), QProcess::Running);
    ASSERT_NO_FATAL_FAILURE(sendSignal(SIGTERM));
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program ended";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// File > Exit (from the keyboard: Alt+F, E, and Return for Yes) while the unit
// transmits, with LastState.dat not writable (a folder in its place): the close-down
// unkeys the unit, ends the link and shows its failed-save box. A stop signal then
// closes the box and the program ends.
TEST_F(SignalCloseDown, AStopSignalEndsTheProgramInExitsFailedSaveBox) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(powerOn());
    ASSERT_NO_FATAL_FAILURE(keyRemotely());
    QFile::remove(lastStatePath());
    ASSERT_TRUE(QDir().mkdir(lastStatePath()));
    const std::size_t before = sim.receivedCount();
    screen.Type('f', 0xffe9);
    QThread::msleep(500);
    screen.Type('e');
    QThread::msleep(500);
    screen.Type(0xff0d);
    ASSERT_TRUE(waitFor([&] { return onTheWire("\x10", before); }))
        << "the close-down's DLE: " << cusim::printable(sim.received().substr(before));
    QThread::msleep(1000);
    ASSERT_EQ(program.state(), QProcess::Running) << "the box is open";
    EXPECT_FALSE(sim.model().transmitting) << "unkeyed before the box";
    const auto signalled = Clock::now();
    ASSERT_NO_FATAL_FAILURE(sendSignal(SIGTERM));
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program ended";
    EXPECT_LT(Clock::now() - signalled, 10s);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QDir(lastStatePath()).removeRecursively();
}

}  // namespace
