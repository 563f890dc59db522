// Ravolent: the front panel of a Skanti TRP 8000 transceiver on a PC.

#include <QApplication>
#include <cstdio>

#include "BandScanWiring.h"
#include "Catalogue.h"
#include "Program.h"
#include "StopSignals.h"
#include "WidgetDialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravolent"));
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
                     [&power = start.window->Power()] { power.CloseProgramWhenLineFree(); });
    // The band-scan window: built by the first "Band scan window"; gone before the main window.
    BandScanOnDemand bandScan(*start.window);
    start.window->show();
    return QApplication::exec();
}
