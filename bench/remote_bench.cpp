// Remote-control speed, printed side by side in one run:
//  (a) "f" round trips per second and their p50 / p99 latency from one client, against
//      the program's own server (the panel's operations powered on over the simulated
//      unit), beside Hamlib's rigctld -m 1 (its dummy rig) on the same machine.
//      Target: at least as fast as rigctld.
//  (b) "F" round trips against a simulated unit that answers at once: each one is a real
//      exchange with the unit (the frequency and the priority release, ten acknowledged
//      characters). Target: at least 1 000 per second.
// Not a test: it prints figures and exits 0 unless the set-up fails.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CuSimulator.h"
#include "RadioProgram.h"
#include "RemoteProgram.h"
#include "UserDialogs.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct NoDialogs : UserDialogs {
    void ShowMessage(const QString&, const QString& text, Icon) override {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
    }
    Answer AskYesNo(const QString&, const QString&, Icon) override { return Answer::No; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    void CloseBoxes() override {}
};

struct Figures {
    int count = 0;
    double perSecond = 0;
    double p50 = 0;  // microseconds
    double p99 = 0;
};

// A blocking client on its own socket: connects (retrying while the server starts),
// then sends each command and waits for its one-line answer.
class Client {
  public:
    bool Connect(uint16_t port, std::chrono::milliseconds patience) {
        const auto until = Clock::now() + patience;
        do {
            fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                const int one = 1;
                ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                return true;
            }
            ::close(fd_);
            fd_ = -1;
            std::this_thread::sleep_for(50ms);
        } while (Clock::now() < until);
        return false;
    }
    ~Client() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The answer line, or empty when the connection failed.
    std::optional<std::string> Ask(const std::string& command) {
        if (::send(fd_, command.data(), command.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(command.size()))
            return std::nullopt;
        for (;;) {
            const std::size_t lf = pending_.find('\n');
            if (lf != std::string::npos) {
                std::string line = pending_.substr(0, lf);
                pending_.erase(0, lf + 1);
                return line;
            }
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

  private:
    int fd_ = -1;
    std::string pending_;
};

// count round trips of the commands in turn (after a warm-up); checks each answer.
Figures RoundTrips(Client& client, const std::vector<std::string>& commands, int count,
                   bool (*good)(const std::string&)) {
    for (int i = 0; i < 200; ++i) client.Ask(commands[static_cast<std::size_t>(i) % commands.size()]);
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(count));
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        const auto before = Clock::now();
        const std::optional<std::string> answer =
            client.Ask(commands[static_cast<std::size_t>(i) % commands.size()]);
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        if (!answer || !good(*answer)) {
            std::fprintf(stderr, "unexpected answer: %s\n", answer ? answer->c_str() : "(connection lost)");
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Figures f;
    f.count = static_cast<int>(latencies.size());
    if (latencies.empty()) return f;
    f.perSecond = f.count / seconds;
    std::sort(latencies.begin(), latencies.end());
    f.p50 = latencies[latencies.size() / 2];
    f.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    return f;
}

bool isFrequency(const std::string& answer) {
    return !answer.empty() &&
           std::all_of(answer.begin(), answer.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool isDone(const std::string& answer) {
    return answer == "RPRT 0";
}

void Print(const char* what, const Figures& f) {
    std::printf("  %-44s %8.0f /s   p50 %7.1f us   p99 %7.1f us   (%d)\n", what, f.perSecond, f.p50, f.p99,
                f.count);
}

// Runs work on its own thread while this one serves events; returns its result.
template <typename Work>
Figures WhileServing(QCoreApplication& app, Work work) {
    Figures figures;
    std::thread client([&] {
        figures = work();
        QMetaObject::invokeMethod(
            &app, [&app] { app.quit(); }, Qt::QueuedConnection);
    });
    app.exec();
    client.join();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int fCount = 20000;
    const int FCount = 3000;

    // The program's owners over the simulated unit, in a folder of their own.
    cusim::CuSimulator sim;
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", sim.error().c_str());
        return 1;
    }
    QTemporaryDir home;
    const UserFolders folders = UserFolders::ForHome(home.path());
    for (const QString& dir : {folders.ConfigDir, folders.StatesDir, folders.ChannelsDir}) QDir().mkpath(dir);
    NoDialogs dialogs;
    RadioProgram program(folders, dialogs);
    SetDefaultConfig(program.config);
    program.config.radio.SerialPortName = QString::fromStdString(sim.slavePath());
    program.config.TCPServerHost = QStringLiteral("127.0.0.1");
    program.config.TCPServerPort = 0;
    RemoteProgram remote(program.panel);
    program.panel.Keys().Click(PanelKey::BONOFF);
    if (!program.trx.link().PortOpen() || !remote.Server.Listening()) {
        std::fprintf(stderr, "the radio did not power on\n");
        return 1;
    }
    const uint16_t port = remote.Server.ServerPort();

    std::printf("Remote-control round trips, one client on the loopback:\n");
    const Figures ours = WhileServing(app, [port] {
        Client client;
        if (!client.Connect(port, 2s)) return Figures{};
        return RoundTrips(client, {"f\n"}, fCount, isFrequency);
    });
    Print("f   Ravolent (program, simulated unit)", ours);

    const QString rigctld = QStandardPaths::findExecutable(QStringLiteral("rigctld"));
    if (rigctld.isEmpty()) {
        std::printf("  %-44s (rigctld not installed: Debian package libhamlib-utils)\n", "f   rigctld -m 1");
    } else {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const uint16_t hamlibPort = probe.serverPort();
        probe.close();
        QProcess daemon;
        daemon.start(rigctld,
                     {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                      QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(hamlibPort)});
        Figures theirs;
        if (daemon.waitForStarted(5000)) {
            Client client;
            if (client.Connect(hamlibPort, 5s)) theirs = RoundTrips(client, {"f\n"}, fCount, isFrequency);
        }
        Print("f   rigctld -m 1 (Hamlib's dummy rig)", theirs);
        daemon.kill();
        daemon.waitForFinished();
        if (theirs.perSecond > 0)
            std::printf("  %-44s %8.2f x   (target: at least 1)\n", "f   Ravolent / rigctld",
                        ours.perSecond / theirs.perSecond);
    }

    const Figures sets = WhileServing(app, [port] {
        Client client;
        if (!client.Connect(port, 2s)) return Figures{};
        return RoundTrips(client, {"F 7050000\n", "F 7060000\n"}, FCount, isDone);
    });
    Print("F   Ravolent (every one an exchange with the unit)", sets);
    std::printf("  %-44s %8s     (target: at least 1000 /s)\n", "",
                sets.perSecond >= 1000 ? "met" : "NOT MET");

    program.panel.Keys().Click(PanelKey::BONOFF);
    return 0;
}
