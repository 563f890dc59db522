// Ravolent: the front panel of a Skanti TRP 8000 transceiver on a PC.

#include <QApplication>
#include <cstdio>

#include "BandScanWiring.h"
#include "Catalogue.h"
#include "CommandLine.h"
#include "Program.h"
#include "StopSignals.h"
#include "WidgetDialogs.h"
#include "WindowSystem.h"

int main(int argc, char** argv) {
    // Answered without a display.
    switch (commandline::EarlyRequest(argc, argv)) {
        case commandline::Request::Help:
            std::fputs(commandline::UsageText().toLocal8Bit().constData(), stdout);
            return 0;
        case commandline::Request::Version:
            std::fputs(commandline::VersionLine().toLocal8Bit().constData(), stdout);
            return 0;
        case commandline::Request::Run:
            break;
    }
    const std::unique_ptr<QApplication> application = OpenWindowSystem(argc, argv);
    QApplication& app = *application;
    QApplication::setApplicationName(QStringLiteral("Ravolent"));
    // After Qt took its own options out of the command line.
    for (const QString& option : commandline::UnknownOptions(QApplication::arguments()))
        std::fputs(commandline::UnknownOptionLine(option).toLocal8Bit().constData(), stderr);
    if (!InstallEnglishCatalogue(app)) {
        std::fprintf(stderr, "ravolent: the built-in English texts could not be loaded\n");
        return 1;
    }
    WidgetDialogs dialogs;
    ProgramStart start = StartProgram(app, dialogs);
    if (!start.window) return start.exitStatus;
    dialogs.SetParent(start.window.get());
    // A shutdown, a logout, a closed terminal or Ctrl+C: the close-down of Exit,
    // without its question.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::Received, start.window.get(),
                     [&power = start.window->Power()] { power.CloseProgramUnattended(); });
    // The unit is unkeyed before a repeated signal may end the process.
    start.window->Ops().OnLastOff = [](bool running) { StopSignals::HoldRepeats(running); };
    // The band-scan window: built by the first "Band scan window"; gone before the main window.
    BandScanOnDemand bandScan(*start.window);
    start.window->show();
    return QApplication::exec();
}
