// Hamlib's own network client, rigctl -m 2, against the server and the interpreter on a
// Transceiver on the simulated unit: what it prints and the bytes the unit receives, for
// f, F, m, M, v, V, s, S, t, T, l, L, u, U, \dump_state and \set_clock. Skipped where
// rigctl is not installed (Debian's libhamlib-utils; scripts/install-deps.sh installs it).

#include <QProcess>
#include <QStandardPaths>

#include "RemoteTcpServer.h"
#include "RemoteTestSupport.h"
#include "TestClient.h"

using namespace std::chrono_literals;

namespace {

QString rigctlProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("rigctl"));
}

class Rigctl : public RemoteTest {
  protected:
    void SetUp() override {
        if (rigctlProgram().isEmpty())
            GTEST_SKIP() << "rigctl is not installed (Debian package libhamlib-utils): skipped";
        RemoteTest::SetUp();
        host.onRunGUI = [] { QCoreApplication::processEvents(); };
        ASSERT_TRUE(tcp.Listen(QStringLiteral("127.0.0.1"), 0));
        radio.showHamlibCmds = true;  // the exchange in the log, for failure messages
    }

    struct Run {
        int exitCode = -1;
        std::string out;
        std::string err;
    };
    // Runs rigctl with the commands on its command line while the server is served; the
    // unit's bytes of the client's opening are dropped from the record first.
    Run rigctl(const QStringList& commands) {
        QProcess process;
        QStringList arguments = {QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                                 QStringLiteral("127.0.0.1:%1").arg(tcp.ServerPort())};
        arguments += commands;
        process.start(rigctlProgram(), arguments);
        Run run;
        if (!process.waitForStarted(5000)) return run;
        const bool ended = PumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30s);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        run.exitCode = ended ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        return run;
    }
    // The exchange as the trace logged it, for failure messages.
    std::string trace() const { return host.log.join(QLatin1Char('\n')).toStdString(); }
    // The unit's bytes without the ACKs of replies, readable.
    std::string unit() { return cusim::printable(unitGot()); }

    RemoteTcpServer tcp{interpreter, radio, server};
};

}  // namespace

TEST_F(Rigctl, Frequency) {
    Run run = rigctl({"F", "7050000"});
    EXPECT_EQ(run.exitCode, 0) << run.err << trace();
    EXPECT_EQ(run.out, "") << trace();
    EXPECT_EQ(unit(), cusim::printable(":;070500\r\x04")) << trace();
    EXPECT_EQ(tr.CurState.RXFreq, 7050000);
    EXPECT_EQ(tr.CurState.TXFreq, 7050000);
    // A fresh client asks the server (no cache of its own yet).
    run = rigctl({"f"});
    EXPECT_EQ(run.out, "7050000\n") << trace();
    EXPECT_EQ(unit(), "");
}

TEST_F(Rigctl, ModeThroughTheKeys) {
    Run run = rigctl({"M", "CW", "250"});
    EXPECT_EQ(run.exitCode, 0) << run.err << trace();
    EXPECT_EQ(radio.keys, (std::vector<std::string>{"BCWClick", "BVNARClick"})) << trace();
    EXPECT_EQ(unit(), cusim::printable("]E\x04")) << trace();
    run = rigctl({"m"});
    EXPECT_EQ(run.out, "CW\n250\n") << trace();
    run = rigctl({"M", "USB", "2700", "m"});
    EXPECT_EQ(unit(), cusim::printable("X\x04")) << trace();
    EXPECT_EQ(run.out, "USB\n2700\n") << trace();
}

TEST_F(Rigctl, VfoChoosesTheSideOfFrequencies) {
    tr.CurState.TXFreq = 3500000;
    const Run run = rigctl({"V", "VFOB", "v", "f"});
    EXPECT_EQ(run.exitCode, 0) << run.err << trace();
    EXPECT_EQ(run.out, "VFOB\n3500000\n") << trace();
    EXPECT_EQ(interpreter.CurVFO, 2);
    EXPECT_EQ(unit(), "");
}

TEST_F(Rigctl, Split) {
    tr.CurState.TXFreq = 3500000;
    Run run = rigctl({"S", "1", "VFOB"});
    EXPECT_EQ(run.exitCode, 0) << run.err << trace();
    EXPECT_TRUE(interpreter.SplitOn);
    EXPECT_EQ(unit(), "");
    run = rigctl({"s"});
    EXPECT_EQ(run.out, "1\nVFOA\n") << trace();
    run = rigctl({"S", "0", "VFOA"});
    EXPECT_FALSE(interpreter.SplitOn);
    EXPECT_EQ(tr.CurState.TXFreq, 14200000);
    EXPECT_EQ(unit(), cusim::printable(":;\r\x04")) << trace();
}

TEST_F(Rigctl, Ptt) {
    Run run = rigctl({"T", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err << trace();
    EXPECT_TRUE(tr.CurState.Transmitting);
    EXPECT_TRUE(radio.keyed);
    EXPECT_EQ(unit(), cusim::printable("\"")) << trace();
    run = rigctl({"t"});
    EXPECT_EQ(run.out, "1\n") << trace();
    run = rigctl({"T", "0", "t"});
    EXPECT_FALSE(tr.CurState.Transmitting);
    EXPECT_FALSE(radio.keyed);
    EXPECT_EQ(unit(), cusim::printable("#")) << trace();
}

TEST_F(Rigctl, Levels) {
    radio.sMeterLevel = 9;
    Run run = rigctl({"l", "STRENGTH"});
    EXPECT_EQ(run.out, "-60\n") << trace();
    run = rigctl({"L", "AF", "0.5", "L", "RFPOWER", "0.04", "L", "PREAMP", "10"});
    EXPECT_EQ(run.exitCode, 0) << run.err << trace();
    EXPECT_EQ(unit(), cusim::printable("y49\rSm")) << trace();
    EXPECT_EQ(tr.CurState.VolumeAtt, 49);
    EXPECT_EQ(tr.CurState.PowerLevel, powerLow);
    EXPECT_TRUE(tr.CurState.RFAmp);
    run = rigctl({"l", "AF", "l", "RFPOWER", "l", "PREAMP"});
    EXPECT_EQ(run.out, "0.510000\n0.100000\n10\n") << trace();
}

TEST_F(Rigctl, Functions) {
    Run run = rigctl({"U", "MUTE", "1", "U", "SQL", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err << trace();
    EXPECT_EQ(unit(), cusim::printable("lq")) << trace();
    EXPECT_FALSE(tr.CurState.Speaker);
    EXPECT_TRUE(tr.CurState.Squelch);
    run = rigctl({"u", "MUTE", "u", "SQL"});
    EXPECT_EQ(run.out, "1\n1\n") << trace();
}

// The client reads the capabilities when it opens and prints what it understood.
TEST_F(Rigctl, DumpStateIsUnderstood) {
    const Run run = rigctl({"dump_state"});
    EXPECT_EQ(run.exitCode, 0) << run.err << trace();
    const QStringList lines = QString::fromStdString(run.out).split(QLatin1Char('\n'));
    for (const char* expected : {"1600000.000000 30000000.000000 0x1 4000 40000 0x1 0x0",
                                 "1600000.000000 30000000.000000 0x1e 10000 100000 0x1 0x0",
                                 "500000.000000 30000000.000000 0x1f -1 -1 0x1 0x0", "0x1f 1000", "0x10 250",
                                 "0x1 6000", "0x120000", "0x4002101b", "0x2101b", "0x24"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(expected))) << expected << "\n" << run.out;
    // Our 41 lines went out to the end.
    EXPECT_TRUE(std::any_of(host.log.begin(), host.log.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("Sent: done"));
    })) << trace();
}

// This Hamlib's network backend may not pass set_clock on: the client then refuses it
// itself and nothing reaches the server. Where it does, the unit gets the time.
TEST_F(Rigctl, SetClock) {
    const Run run = rigctl({"set_clock", "2024-05-01T14:30:00.000+00"});
    const bool passedOn = std::any_of(host.log.begin(), host.log.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("Recv: set_clock"));
    });
    if (passedOn) {
        EXPECT_EQ(unit(), cusim::printable("f1430\r")) << trace();
    } else {
        EXPECT_NE(run.out.find("Feature not implemented"), std::string::npos) << run.out;
        EXPECT_EQ(unit(), "");
        // The command as a client that passes it on writes it.
        TestClient client(tcp.ServerPort());
        client.Send("\\set_clock 2024-05-01T14:30:00.000+00\n");
        EXPECT_TRUE(client.WaitFor("RPRT 0\n")) << client.received;
        EXPECT_EQ(unit(), cusim::printable("f1430\r"));
    }
}
