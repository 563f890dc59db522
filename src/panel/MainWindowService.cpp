// The window's side of the self tests and the service items of "Other functions":
// their menu items bound to the operations.

#include <QAction>
#include <QTimer>

#include "MainWindow.h"

void TTRP::ConnectServiceItems() {
    SelfTests& tests = ops_.SelfTest();
    ServiceItems& service = ops_.Service();
    const auto bind = [this](const char* name, auto handler) {
        connect(MenuItem(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    bind("MTESTAUTO", [&tests] { tests.MTESTAUTOClick(); });
    bind("MTESTMAN", [&tests] { tests.MTESTMANClick(); });
    bind("MRCONF", [&service] { service.MRCONFClick(); });
    bind("MRCU", [&service] { service.MRCUClick(); });
    bind("MRTU", [&service] { service.MRTUClick(); });
    bind("MReadHours", [&service] { service.MReadHoursClick(); });
    bind("MSHOWPROGSTEP", [&service] { service.MSHOWPROGSTEPClick(); });
    bind("MSWANTOFF", [&service] { service.MSWANTOFFClick(); });
    bind("MRBFO", [&service] { service.MRBFOClick(); });
    bind("MSTOBFO", [&service] { service.MSTOBFOClick(); });
    bind("MTSTALRM", [&service] { service.MTSTALRMClick(); });
    bind("MSTPALRM", [&service] { service.MSTPALRMClick(); });
    bind("MSNDALRM", [&service] { service.MSNDALRMClick(); });
    bind("MADVSCPTR", [&service] { service.MADVSCPTRClick(); });
    bind("MRSTSCBP", [&service] { service.MRSTSCBPClick(); });
    bind("MRELPRIO", [&service] { service.MRELPRIOClick(); });
    // Connected after the Options items, so the item has stored its tick in the
    // settings when this runs; the tick then shows the setting again (a self test in
    // progress takes the change back).
    QAction* progStep = MenuItem(QStringLiteral("MPROGSTEP"));
    connect(progStep, &QAction::triggered, this, [this, &service, progStep] {
        service.MPROGSTEPClick();
        progStep->setChecked(config_.radio.MPROGSTEP);
    });
}
