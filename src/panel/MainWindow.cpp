// The main window's creation, caption, close-down, menu wiring and the link host.

#include "MainWindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "CuCommands.h"
#include "DisplayFormat.h"
#include "PanelLayout.h"

TTRP::TTRP(const PanelSettings& settings, const UserFolders& folders, UserDialogs& dialogs,
           const QString& versionText, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      folders_(folders),
      dialogs_(dialogs),
      versionText_(versionText),
      trx_(*this, *this, settings_.Radio) {
    setObjectName(QStringLiteral("TRP"));
    ExitHook = [](int status) { QCoreApplication::exit(status); };
    Now = [] { return QDateTime::currentDateTime(); };
    setMinimumWidth(MinimumWidth);

    BuildPanel();
    BuildMenus();
    client_->installEventFilter(this);
    resize(DesignClientW, DesignClientH + menuBar()->sizeHint().height());

    // 1. A screen with pixels that are not square distorts the scaled layout.
    if (const QScreen* s = screen()) {
        const int ppiX = qRound(s->physicalDotsPerInchX());
        const int ppiY = qRound(s->physicalDotsPerInchY());
        if (ppiX != ppiY) {
            //% "This screen does not have square pixels:"
            const QString notSquare = qtTrId("skanti.nonsquarepix");
            //% "Expect strange behaviour in scaling routines."
            const QString expect = qtTrId("skanti.expectstbe");
            dialogs_.ShowMessage(
                QString(), notSquare + QStringLiteral("\nPPI_X=%1 PPI_Y=%2\n").arg(ppiX).arg(ppiY) + expect,
                UserDialogs::Icon::Warning);
        }
    }
    // 2. The settings: their values are held; the check marks follow them.
    const layout::LedColours colours = layout::LedColoursFor(settings_.LEDColor);
    settings_.LEDColor = colours.name;
    LedDimColor = colours.dim;
    LedLitColor = colours.lit;
    SetMenusFromSettings();
    // 3.
    SetMainFormCaption();
    // 5. Two service items hidden in the menu definition are offered here.
    MenuItem(QStringLiteral("MReadHours"))->setEnabled(true);
    MenuItem(QStringLiteral("MReadHours"))->setVisible(true);
    MenuItem(QStringLiteral("MSHOWPROGSTEP"))->setEnabled(true);
    MenuItem(QStringLiteral("MSHOWPROGSTEP"))->setVisible(true);
    // 6. The digits are empty; the decimal points keep their ".".
    for (TDigitText* d : RXDigits)
        if (d != RXDigits[5]) d->clear();
    for (TDigitText* d : TXDigits)
        if (d != TXDigits[5]) d->clear();
    // 7. The CU scan parameters.
    ScanStart = 0;
    ScanStop = 75;
    ScanDwell = 10;
    // 8. The power-off look.
    DisableAllControls();
    BONOFF->setEnabled(true);
    trx_.KeyState = ksOff;
    // 9. The key pictures in the light colour.
    Pictures.Load(folders_.ImgDir, settings_.LEDColor);
    // 11. Spare keys, the first targets of the flashing and repeat references.
    for (auto& spare : spareKeys_) spare = std::make_unique<TJButton>();
    FlashButton = spareKeys_[0].get();
    FlashButtonTX = spareKeys_[1].get();
    RepeatButton = spareKeys_[2].get();
    // 12 to 14.
    SetAllLEDsOff();
    for (TDigitText* d : RXDigits) d->SetFontColor(LedLitColor);
    for (TDigitText* d : TXDigits) d->SetFontColor(LedLitColor);
    SetMetersColor();
    SetSmeter(0);
    SetPmeter(0);
    ShowStatusDisplay(false);
    // 16. The two widths of ENTER (the other design bounds were recorded as the
    // controls were defined).
    EnterWideWidth = BENTER->width();
    EnterNarrowWidth = layout::EnterNarrowWidth(BENTER->width(), BMINUS->width());
    // 17. The port item of the port name.
    const QString& portName = settings_.Radio.SerialPortName;
    MenuItem(QStringLiteral("Mttys0"))->setChecked(portName == QLatin1String("/dev/ttyS0"));
    MenuItem(QStringLiteral("Mttys1"))->setChecked(portName == QLatin1String("/dev/ttyS1"));
    MenuItem(QStringLiteral("MCustom"))
        ->setChecked(portName != QLatin1String("/dev/ttyS0") && portName != QLatin1String("/dev/ttyS1"));
    // 18.
    designClientWidth_ = DesignClientW;
    designClientHeight_ = DesignClientH;

    // Handlers of the keys, menu items and timers this window carries out itself.
    ConnectPowerHandlers();
    connect(BWIDE, &TJButton::clicked, this, &TTRP::BWIDEClick);
    connect(BINTER, &TJButton::clicked, this, &TTRP::BINTERClick);
    connect(FLASH, &QTimer::timeout, this, &TTRP::FLASHTimer);
    connect(Clock, &QTimer::timeout, this, &TTRP::ClockTimer);
    connect(SM, &QTimer::timeout, this, &TTRP::SMTimer);
    connect(MenuItem(QStringLiteral("MExit")), &QAction::triggered, this, &TTRP::MExitClick);

    // Every check item of the Options menu mirrors its mark into the settings first;
    // items with a handler of their own then run it. Handlers are connected to
    // `triggered`, so setting check marks from the settings runs none of them.
    const auto option = [this](const char* name, std::function<void()> handler = {}) {
        connect(MenuItem(QString::fromLatin1(name)), &QAction::triggered, this, [this, handler] {
            SyncSettingsFromMenus();
            if (handler) handler();
        });
    };
    option("Mttys0", [this] {
        settings_.Radio.SerialPortName = QStringLiteral("/dev/ttyS0");
        SaveConfig();
    });
    option("Mttys1", [this] {
        settings_.Radio.SerialPortName = QStringLiteral("/dev/ttyS1");
        SaveConfig();
    });
    option("M300b", [this] {
        settings_.Radio.SerSpeed = 300;
        SaveConfig();
    });
    option("M2400B", [this] {
        settings_.Radio.SerSpeed = 2400;
        SaveConfig();
    });
    for (const char* name : {"MDISU", "MUSEUTC", "MALWLP", "MSHOWHAMLIB"})
        option(name, [this] { SaveConfig(); });
    for (const char* name : {"MCustom", "MICDNONE", "MICD2", "MICD5", "MICD10", "MTCHF", "MCU920", "MDEFU",
                             "MIMMU", "MStatus", "MPROGSTEP", "MSHOWC"})
        option(name);
    option("MRed", [this] { MRedClick(); });
    option("MGreen", [this] { MGreenClick(); });
    option("MYellow", [this] { MYellowClick(); });
    for (QAction* item : MagnificationItems)
        connect(item, &QAction::triggered, this, [this, item] {
            SyncSettingsFromMenus();
            MFONTMAGNClick(item);
        });
    option("MMAGAF", [this] { MMAGAFClick(); });
    option("MENALL", [this] { MENALLClick(); });
}

TTRP::~TTRP() = default;

QAction* TTRP::MenuItem(const QString& name) const {
    return menuItems_.value(name, nullptr);
}

void TTRP::SetMenusFromSettings() {
    const RadioOptions& r = settings_.Radio;
    auto tick = [this](const char* name, bool on) { MenuItem(QString::fromLatin1(name))->setChecked(on); };
    if (r.SerSpeed == 300) tick("M300b", true);
    if (r.SerSpeed == 2400) tick("M2400B", true);
    tick("MICD2", r.InterCharDelay == 2);
    tick("MICD5", r.InterCharDelay == 5);
    tick("MICD10", r.InterCharDelay == 10);
    tick("MICDNONE", r.InterCharDelay != 2 && r.InterCharDelay != 5 && r.InterCharDelay != 10);
    tick("MDEFU", r.Transceiver == 1);
    tick("MIMMU", r.Transceiver == 2);
    tick("MDISU", r.Transceiver != 1 && r.Transceiver != 2);
    tick("MSHOWC", r.MSHOWC);
    tick("MStatus", r.MStatus);
    tick("MALWLP", r.MALWLP);
    tick("MPROGSTEP", r.MPROGSTEP);
    tick("MCU920", r.MCU920);
    tick("MENALL", settings_.EnableAllCmds);
    tick("MMAGAF", settings_.MagnifyAllFonts);
    tick("MUSEUTC", settings_.UseUTC);
    tick("MSHOWHAMLIB", settings_.ShowHamlibCmds);
    tick("MTCHF", settings_.TuneAtRemoteFrequencyChange);
    const QString colour = layout::LedColoursFor(settings_.LEDColor).name;
    tick("MRed", colour == QLatin1String("red"));
    tick("MGreen", colour == QLatin1String("green"));
    tick("MYellow", colour == QLatin1String("yellow"));
    QAction* magnification = nullptr;
    for (QAction* item : MagnificationItems)
        if (item->data().toInt() == settings_.FontMagnification) magnification = item;
    if (!magnification) {
        settings_.FontMagnification = 100;
        magnification = MagnificationItems.front();
    }
    magnification->setChecked(true);
}

void TTRP::SyncSettingsFromMenus() {
    auto ticked = [this](const char* name) { return MenuItem(QString::fromLatin1(name))->isChecked(); };
    RadioOptions& r = settings_.Radio;
    r.InterCharDelay = ticked("MICD2") ? 2 : ticked("MICD5") ? 5 : ticked("MICD10") ? 10 : 0;
    r.Transceiver = ticked("MDEFU") ? 1 : ticked("MIMMU") ? 2 : 0;
    r.MSHOWC = ticked("MSHOWC");
    r.MStatus = ticked("MStatus");
    r.MALWLP = ticked("MALWLP");
    r.MPROGSTEP = ticked("MPROGSTEP");
    r.MCU920 = ticked("MCU920");
    settings_.EnableAllCmds = ticked("MENALL");
    settings_.MagnifyAllFonts = ticked("MMAGAF");
    settings_.UseUTC = ticked("MUSEUTC");
    settings_.ShowHamlibCmds = ticked("MSHOWHAMLIB");
    settings_.TuneAtRemoteFrequencyChange = ticked("MTCHF");
}

void TTRP::SetMainFormCaption() {
    //% "Ravolent "
    setWindowTitle(qtTrId("skanti.progname") + versionText_ + QStringLiteral(" - ") +
                   settings_.Radio.SerialPortName + QStringLiteral(" / ") +
                   QString::number(settings_.Radio.SerSpeed));
}

void TTRP::SaveConfig() {
    if (SaveConfigHook) SaveConfigHook(*this);
    SetMainFormCaption();
}

TTRP::WindowGeometry TTRP::WindowGeometryToSave() const {
    WindowGeometry g;
    const QSize screenSize = screen() ? screen()->geometry().size() : QSize(DesignClientW, DesignClientH);
    g.width = std::min(ClientSize().width(), screenSize.width());
    g.height = std::min(ClientSize().height(), screenSize.height());
    g.left = std::max(0, x());
    g.top = std::max(0, y());
    return g;
}

void TTRP::MExitClick() {
    //% "Close program"
    const QString title = qtTrId("skanti.closeprogr");
    //% "    Really exit?    "
    const QString question = qtTrId("skanti.reallyexit");
    if (dialogs_.AskYesNo(title, question, UserDialogs::Icon::Question) == UserDialogs::Answer::Yes)
        CloseProgram();
}

void TTRP::CloseProgram() {
    CuLink& link = trx_.link();
    if (MenuItem(QStringLiteral("MStatus"))->isChecked()) {
        TStatus->stop();
        link.StatusOn = false;
    }
    if (link.PortOpen()) {
        link.CloseRemote();
        link.ClosePort();  // waits until the DLE has left the port
    }
    // Code that this close-down returns into (a power-on asked from inside a
    // reconnection, say) finds the link shut and unwinds without sending.
    link.Shutdown();
    for (auto& spare : spareKeys_) {
        if (FlashButton == spare.get()) FlashButton = nullptr;
        if (FlashButtonTX == spare.get()) FlashButtonTX = nullptr;
        if (RepeatButton == spare.get()) RepeatButton = nullptr;
        spare.reset();
    }
    if (settings_.ConfigLoaded) SaveConfig();
    if (LastStateLoaded && SaveLastStateHook) SaveLastStateHook(*this);
    Pictures = LightPictures{};
    closing_ = true;
    if (ExitHook) ExitHook(0);
}

void TTRP::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // The window never closes by itself: the question decides.
    event->ignore();
    MExitClick();
}

void TTRP::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

bool TTRP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        FormResize();
    } else if (watched == MSG->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        MSGDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TTRP::RunGUI() {
    QCoreApplication::processEvents();
}
