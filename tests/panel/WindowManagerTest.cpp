// The real program under a virtual X server with a window manager (openbox) that
// frames its window with a border and a title bar: started, closed through the window
// manager with the question answered, and started again, the window stands where the
// settings put it and keeps its size.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "PanelFixture.h"
#include "VirtualDisplay.h"

namespace {

class WindowManagerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (QProcess* p : {&program, &wm, &xserver}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }
    // Runs an X tool on the display and gives its output.
    QString tool(const QString& name, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(name, args);
        p.waitForFinished(20000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    // The number after "label" in xwininfo's output.
    static int field(const QString& info, const QString& label) {
        const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch m = re.match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -9999;
    }
    struct Seen {
        QRect client;  // the program's window inside the frame, on the screen
        QPoint frameOffset;
    };
    // Starts the program, reads where its window is, closes it through the window
    // manager and answers the question with Yes.
    Seen startReadAndClose() {
        Seen seen;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/src/ravolent"), {});
        if (!program.waitForStarted(10000)) return seen;
        const QString pid = QString::number(program.processId());
        QString id;
        const bool shown = QTest::qWaitFor(
            [&] {
                id = tool(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           pid})
                         .section(QLatin1Char('\n'), 0, 0)
                         .trimmed();
                return !id.isEmpty() && tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id,
                                                                       QStringLiteral("_NET_FRAME_EXTENTS")})
                                            .contains(QLatin1Char('='));
            },
            20000);
        if (!shown) return seen;
        QTest::qWait(500);  // the window manager's placement settles
        const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        seen.client = QRect(field(info, QStringLiteral("Absolute upper-left X")),
                            field(info, QStringLiteral("Absolute upper-left Y")),
                            field(info, QStringLiteral("Width")), field(info, QStringLiteral("Height")));
        seen.frameOffset = QPoint(field(info, QStringLiteral("Relative upper-left X")),
                                  field(info, QStringLiteral("Relative upper-left Y")));
        tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), id});
        QString question;
        const bool asked = QTest::qWaitFor(
            [&] {
                question = tool(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QStringLiteral("Close program")})
                               .section(QLatin1Char('\n'), 0, 0)
                               .trimmed();
                return !question.isEmpty();
            },
            20000);
        if (!asked) return {};
        tool(QStringLiteral("xdotool"),
             {QStringLiteral("key"), QStringLiteral("--window"), question, QStringLiteral("y")});
        program.waitForFinished(20000);
        return seen;
    }
    QProcess xserver;
    QProcess wm;
    QProcess program;
    QProcessEnvironment env;
};

TEST_F(WindowManagerTest, WindowStaysWhereItWasAfterARestart) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    for (const char* t : {"xdotool", "wmctrl", "xwininfo", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            GTEST_SKIP() << t << " is not installed";
    if (xvfb.isEmpty() || openbox.isEmpty()) GTEST_SKIP() << "Xvfb or openbox is not installed";

    const QString display = StartVirtualDisplay(xserver, xvfb);
    ASSERT_FALSE(display.isEmpty()) << "the X server did not start";

    TestHome home;
    const UserFolders folders = startup::Folders(home.path(), BuildDataDir());
    startup::CreateUserFolders(folders);
    TConfig settings = DefaultSettings();
    settings.WindowLeftCfg = 60;
    settings.WindowTopCfg = 50;
    settings.WindowWidthCfg = 600;
    settings.WindowHeightCfg = 450;
    WriteSettingsFile(folders, settings);
    env = EnvironmentOnDisplay(display, home.path(), BuildDataDir());
    wm.setProcessEnvironment(env);
    wm.start(openbox, {});
    ASSERT_TRUE(wm.waitForStarted(10000));
    // A window mapped before the window manager has taken the screen stays unframed:
    // wait until it answers as the screen's manager.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).contains(QStringLiteral("Openbox")); },
        10000))
        << "the window manager did not take the screen";

    const Seen first = startReadAndClose();
    ASSERT_FALSE(first.client.isEmpty()) << "no window appeared";
    EXPECT_GT(first.frameOffset.y(), 0) << "the window manager framed the window";
    EXPECT_EQ(first.client.topLeft() - first.frameOffset, QPoint(60, 50))
        << "the frame stands at the saved point";
    const Seen second = startReadAndClose();
    EXPECT_EQ(second.client, first.client) << "the window did not move or change its size";
    const Seen third = startReadAndClose();
    EXPECT_EQ(third.client, first.client);
}

}  // namespace
