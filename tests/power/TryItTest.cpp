// The try-it script's set-up: the simulator program on a pty under a stable link name,
// and the settings file the script writes, which points the panel at that name. With
// them the panel starts ready for SUPPLY ON/OFF, with the serial trace off, and the key
// brings the radio up.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "PanelFixture.h"

namespace {

// The settings file as scripts/try.sh writes it, for the given link name.
QString scriptSettings(const QString& port) {
    QFile script(qEnvironmentVariable("RAVOLENT_SOURCE_DIR") + QStringLiteral("/scripts/try.sh"));
    if (!script.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(script.readAll());
    const QString start = QStringLiteral("<<XML\n");
    const auto from = text.indexOf(start);
    const auto to = text.indexOf(QStringLiteral("\nXML\n"), from);
    if (from < 0 || to < 0) return {};
    QString xml = text.mid(from + start.size(), to + 1 - (from + start.size()));
    return xml.replace(QStringLiteral("$port"), port);
}

class TryIt : public ::testing::Test {
  protected:
    void TearDown() override {
        if (sim.state() == QProcess::NotRunning) return;
        sim.terminate();
        if (!sim.waitForFinished(5000)) sim.kill();
        sim.waitForFinished(5000);
    }
    QProcess sim;
};

TEST_F(TryIt, ScriptSettingsPowerOnAgainstTheSimulatorProgram) {
    TestHome home;
    const QString port = home.path() + QStringLiteral("/cu8000");
    const QString xml = scriptSettings(port);
    ASSERT_FALSE(xml.isEmpty()) << "the settings file of scripts/try.sh";

    const UserFolders folders = startup::Folders(home.path(), BuildDataDir());
    startup::CreateUserFolders(folders);
    QFile config(folders.ConfigDir + QLatin1String(ConfigFile::ConfigFileName));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(xml.toUtf8());
    config.close();

    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/tests/cusim/cusim"),
              {QStringLiteral("--baud"), QStringLiteral("2400"), QStringLiteral("--link"), port});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(port).isSymLink(); }, 5000)) << "the link name";

    RecordingDialogs dialogs;
    RadioProgram program(folders, dialogs);
    TTRP w(program, folders, dialogs, QStringLiteral("v1.23 build 45"));
    std::vector<int> exits;
    w.ExitHook = [&exits](int status) { exits.push_back(status); };
    EXPECT_TRUE(dialogs.messages.empty()) << "the settings read without a complaint";
    EXPECT_EQ(w.Config().radio.SerialPortName, port);
    EXPECT_TRUE(w.Config().ConfigLoaded);
    // The serial trace starts off, one menu tick away.
    EXPECT_FALSE(w.Config().radio.MSHOWC);
    EXPECT_FALSE(w.MenuItem(QStringLiteral("MSHOWC"))->isChecked());
    w.show();
    EXPECT_TRUE(w.BONOFF->isEnabled());
    EXPECT_EQ(w.trx().KeyState, ksOff);

    w.BONOFF->Click();
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_FALSE(w.LogLines().isEmpty());
    EXPECT_EQ(w.LogLines().last(), QStringLiteral("Ready!")) << w.LogLines().join('\n').toStdString();
    EXPECT_EQ(w.GetRXString(), QStringLiteral("14200.0"));
    EXPECT_EQ(w.trx().KeyState, ksNormal);
    // The log shows results, not the commands of the state restore.
    for (const QString& line : w.LogLines())
        EXPECT_FALSE(line.startsWith(QStringLiteral("Sent: "))) << line.toStdString();

    w.BONOFF->Click();
    EXPECT_FALSE(w.trx().link().PortOpen());
    EXPECT_TRUE(exits.empty());
}

}  // namespace
