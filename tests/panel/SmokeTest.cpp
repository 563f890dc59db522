// The real program under a virtual X server: it starts from the build tree with a
// fresh home folder, its window appears with the panel on it, and a picture of the
// screen is kept as build/ravolent-screenshot.png.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "PanelFixture.h"
#include "VirtualDisplay.h"

namespace {

class SmokeTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (QProcess* p : {&program, &xserver}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }
    QProcess xserver;
    QProcess program;
};

TEST_F(SmokeTest, ProgramShowsItsPanel) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    const QString build = qEnvironmentVariable("RAVOLENT_BINARY_DIR");

    const QString display = StartVirtualDisplay(xserver, xvfb);
    ASSERT_FALSE(display.isEmpty()) << "the X server did not start";

    // A user who has run the program before: settings are there, no first-run notice.
    TestHome home;
    const UserFolders folders = startup::Folders(home.path(), BuildDataDir());
    startup::CreateUserFolders(folders);
    WriteSettingsFile(folders, DefaultSettings());
    const QProcessEnvironment env = EnvironmentOnDisplay(display, home.path(), BuildDataDir());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(build + QStringLiteral("/src/ravolent"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    QProcess grab;
    grab.setProcessEnvironment(env);
    grab.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString shot = build + QStringLiteral("/ravolent-screenshot.png");
    QFile::remove(shot);
    grab.start(build + QStringLiteral("/tests/ravolent_screengrab"),
               {shot, QString::number(TTRP::DesignClientW * TTRP::DesignClientH), QStringLiteral("30")});
    ASSERT_TRUE(grab.waitForFinished(40000));
    ASSERT_EQ(grab.exitCode(), 0) << "no window appeared";
    EXPECT_EQ(program.state(), QProcess::Running) << "the program is still running";

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // SUPPLY ON/OFF shows in its light red near the top right of the panel.
    int red = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 430; x < 520; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 220 && qGreen(p) > 90 && qGreen(p) < 170 && qBlue(p) > 90 && qBlue(p) < 170) ++red;
        }
    EXPECT_GT(red, 1000) << "the SUPPLY ON/OFF key is on the screen";
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/.Ravolent/States")).isDir());
}

}  // namespace
