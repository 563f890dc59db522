// The serial port under the link: line settings as a pure function, descriptor 0,
// closed ports; and the link's text and timing helpers.

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "LinkTestSupport.h"

using namespace std::chrono_literals;

TEST(LineSettings, SevenOddOneRawAtEitherSpeed) {
    termios dirty{};
    std::memset(&dirty, 0xff, sizeof dirty);  // every flag set, every control character 255
    termios clean{};
    for (const termios* from : {&dirty, &clean}) {
        for (const int baud : {300, 2400}) {
            SCOPED_TRACE(baud);
            const termios t = makeLineSettings(*from, baud);
            EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS7));
            EXPECT_EQ(t.c_cflag & (PARENB | PARODD), tcflag_t(PARENB | PARODD));
            EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), 0u);
            EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
            EXPECT_EQ(t.c_iflag &
                          (IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | INPCK),
                      0u);
            EXPECT_EQ(t.c_oflag & OPOST, 0u);
            EXPECT_EQ(t.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
            EXPECT_EQ(t.c_cc[VMIN], 0);
            EXPECT_EQ(t.c_cc[VTIME], 0);
            const speed_t speed = baud == 300 ? B300 : B2400;
            EXPECT_EQ(cfgetispeed(&t), speed);
            EXPECT_EQ(cfgetospeed(&t), speed);
        }
    }
}

TEST_F(LinkTest, ThePortTakesDescriptorZeroAndNeverWritesAForeignOne) {
    link.ClosePort();
    const int savedStdin = dup(0);
    ASSERT_GE(savedStdin, 0);
    ::close(0);

    // The lowest free descriptor is 0: a valid, open port.
    ASSERT_TRUE(link.OpenPort());
    EXPECT_EQ(link.port().handle(), 0);
    ASSERT_TRUE(link.SetLine());
    EXPECT_TRUE(link.SendCommand("A"));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    link.ClosePort();
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(link.port().handle(), -1);

    // Descriptor 0 now belongs to someone else: nothing reaches it.
    ASSERT_EQ(dup2(pipeFds[1], 0), 0);
    EXPECT_FALSE(link.SendCommand("B"));
    std::string reply;
    EXPECT_EQ(link.GetReply(reply, 3), "");
    ::close(0);
    ::close(pipeFds[1]);
    char c;
    EXPECT_EQ(read(pipeFds[0], &c, 1), 0);  // end of file: not one byte was written
    ::close(pipeFds[0]);

    ASSERT_EQ(dup2(savedStdin, 0), 0);
    ::close(savedStdin);
    EXPECT_EQ(received(1), "A");
}

TEST(ShowControlChars, ControlPicturesForCodesOneTo31) {
    struct Row {
        std::string text;
        QString shown;
    };
    const Row rows[] = {
        {"242\r15\r", QStringLiteral("242\u240d15\u240d")},
        {"\x01\x02\x18\x1f", QStringLiteral("\u2401\u2402\u2418\u241f")},
        {std::string("A\0B", 3), QString(QStringLiteral("A")) + QChar(0) + QStringLiteral("B")},
        {" ~\x7f", QStringLiteral(" ~\x7f")},
        {"\xe9\xff", QStringLiteral("\u00e9\u00ff")},  // bytes from 128 up stay readable
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(cusim::printable(row.text));
        EXPECT_EQ(CuLink::ShowControlChars(row.text), row.shown);
    }
}

TEST_F(LinkTest, WaitTimeSecsAddsADotEachSecondWithoutSpinning) {
    const auto start = cusim::Clock::now();
    link.WaitTimeSecs(1.5, QString(), true);
    const auto waited = cusim::Clock::now() - start;
    link.WaitTimeSecs(0.2, QStringLiteral("Tuning"), true);
    link.WaitTimeSecs(0.2, QStringLiteral("Hidden"), false);

    EXPECT_EQ(host.log, QStringList({QStringLiteral("Please wait."), QStringLiteral("Tuning")}));
    EXPECT_GE(waited, 1500ms);
    EXPECT_LT(waited, 2500ms);
    EXPECT_EQ(host.enableLogCount, 3);
    // Events are processed all along, but the wait sleeps between passes.
    EXPECT_GT(host.runGuiCount, 50);
    EXPECT_LT(host.runGuiCount, 2000);
}
