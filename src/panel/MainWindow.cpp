// The main window's creation, caption, close-down, menu wiring and the link host.

#include "MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "AddressDialog.h"
#include "DisplayFormat.h"
#include "OptionItems.h"
#include "PanelLayout.h"
#include "SecondaryWindows.h"

TTRP::TTRP(RadioProgram& program, const UserFolders& folders, UserDialogs& dialogs,
           const QString& versionText, QWidget* parent)
    : QMainWindow(parent),
      folders_(folders),
      dialogs_(dialogs),
      versionText_(versionText),
      config_(program.config),
      configFile_(program.configFile),
      trx_(program.trx),
      files_(program.files),
      ops_(program.panel) {
    setObjectName(QStringLiteral("TRP"));
    ops_.AttachDisplay(this);
    ExitHook = [](int status) { QCoreApplication::exit(status); };
    Now = [] { return QDateTime::currentDateTime(); };
    setMinimumWidth(MinimumWidth);

    BuildPanel();
    BuildMenus();
    client_->installEventFilter(this);
    resize(DesignClientW, DesignClientH + menuBar()->sizeHint().height());

    // A screen with pixels that are not square distorts the scaled layout.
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
    // The settings; the check marks follow them.
    configFile_.CurrentPlacement = [this] {
        WindowPlacement p;
        const WindowGeometry g = WindowGeometryToSave();
        p.clientWidth = g.width;
        p.clientHeight = g.height;
        p.left = g.left;
        p.top = g.top;
        return p;
    };
    configFile_.ReadConfig();
    configFile_.AfterSave = [this] { SetMainFormCaption(); };
    const layout::LedColours colours = layout::LedColoursFor(config_.LEDColor);
    config_.LEDColor = colours.name;
    LedDimColor = colours.dim;
    LedLitColor = colours.lit;
    SetMenusFromSettings();
    // The caption names the port and its speed.
    SetMainFormCaption();
    // The own 500 and 2182 key files.
    files_.CheckOwnF();
    // Two service items hidden in the menu definition are offered here.
    MenuItem(QStringLiteral("MReadHours"))->setEnabled(true);
    MenuItem(QStringLiteral("MReadHours"))->setVisible(true);
    MenuItem(QStringLiteral("MSHOWPROGSTEP"))->setEnabled(true);
    MenuItem(QStringLiteral("MSHOWPROGSTEP"))->setVisible(true);
    // The digits are empty; the decimal points keep their ".".
    for (TDigitText* d : RXDigits)
        if (d != RXDigits[5]) d->clear();
    for (TDigitText* d : TXDigits)
        if (d != TXDigits[5]) d->clear();
    // The unit's channel scan parameters.
    ops_.ScanStart = 0;
    ops_.ScanStop = 75;
    ops_.ScanDwell = 10;
    // The power-off look.
    DisableAllControls();
    BONOFF->setEnabled(true);
    trx_.KeyState = ksOff;
    // The key pictures in the light colour.
    Pictures.Load(folders_.ImgDir, config_.LEDColor);
    // Spare keys, the first targets of the flashing and repeat references.
    for (auto& spare : spareKeys_) spare = std::make_unique<TJButton>();
    FlashButton = spareKeys_[0].get();
    FlashButtonTX = spareKeys_[1].get();
    RepeatButton = spareKeys_[2].get();
    // Every light out, the digits and meters in the light colour, the meters at rest.
    SetAllLEDsOff();
    for (TDigitText* d : RXDigits) d->SetFontColor(LedLitColor);
    for (TDigitText* d : TXDigits) d->SetFontColor(LedLitColor);
    SetMetersColor();
    SetSmeter(0);
    SetPmeter(0);
    ShowStatusDisplay(false);
    // The Channels menu.
    files_.LoadChannelsDir();
    // The two widths of ENTER (the other design bounds were recorded as the
    // controls were defined).
    EnterWideWidth = BENTER->width();
    EnterNarrowWidth = layout::EnterNarrowWidth(BENTER->width(), BMINUS->width());
    // The port item of the port name was ticked with the other check marks above.
    // The design size the layout scales from.
    designClientWidth_ = DesignClientW;
    designClientHeight_ = DesignClientH;

    // The keys to their operations; the window's own timers and items.
    ConnectKeys();
    ConnectTuning();
    ConnectRemote();
    connect(FLASH, &QTimer::timeout, this, &TTRP::FLASHTimer);
    connect(Clock, &QTimer::timeout, this, &TTRP::ClockTimer);
    connect(SM, &QTimer::timeout, this, &TTRP::SMTimer);
    connect(MenuItem(QStringLiteral("MExit")), &QAction::triggered, this, &TTRP::MExitClick);

    // Every item of the Options menu that mirrors a setting stores its mark first; an
    // item with a handler of its own then runs it (the handlers that change a setting
    // save it themselves), the others save when their setting is saved at once.
    // Handlers are connected to `triggered`, so setting check marks runs none of them.
    const QHash<QString, std::function<void()>> handlers = {
        {QStringLiteral("MRed"), [this] { MRedClick(); }},
        {QStringLiteral("MGreen"), [this] { MGreenClick(); }},
        {QStringLiteral("MYellow"), [this] { MYellowClick(); }},
        {QStringLiteral("MMAGAF"), [this] { MMAGAFClick(); }},
        {QStringLiteral("MENALL"), [this] { MENALLClick(); }},
        {QStringLiteral("MCU920"), [this] { trx_.MCU920Click(); }},
        {QStringLiteral("MStatus"), [this] { ops_.Status().MStatusClick(); }},
        {QStringLiteral("MDEFU"), [this] { ops_.Follow().MDEFUClick(); }},
        {QStringLiteral("MIMMU"), [this] { ops_.Follow().MIMMUClick(); }},
    };
    for (const OptionItem& item : OptionItems()) {
        QAction* action = MenuItem(QString::fromLatin1(item.name));
        if (!action) continue;
        std::function<void()> handler = handlers.value(QString::fromLatin1(item.name));
        if (!handler && QByteArray(item.name).startsWith("MMAG") && QByteArray(item.name) != "MMAGAF")
            handler = [this, action] { MFONTMAGNClick(action); };
        const OptionItem* option = &item;
        connect(action, &QAction::triggered, this, [this, option, action, handler] {
            option->Click(config_, action->isChecked());
            if (handler)
                handler();
            else if (option->savesOnClick)
                SaveConfig();
            // A setting the panel's timers follow (status reading, the follow's choice).
            ops_.UpdateTimers();
        });
    }

    // File and service items carried out by the state files and the radio.
    connect(MenuItem(QStringLiteral("MLSTATE")), &QAction::triggered, this,
            [this] { files_.MLSTATEClick(); });
    connect(MenuItem(QStringLiteral("MSSTATE")), &QAction::triggered, this, [this] {
        files_.MSSTATEClick(StateFiles::SaveTarget::State, GetRXString().trimmed(), GetTXString().trimmed());
    });
    connect(MenuItem(QStringLiteral("MSCHANN")), &QAction::triggered, this, [this] {
        files_.MSSTATEClick(StateFiles::SaveTarget::Channel, GetRXString().trimmed(),
                            GetTXString().trimmed());
    });
    connect(MenuItem(QStringLiteral("MRELCH")), &QAction::triggered, this, [this] { files_.MRELCHClick(); });
    connect(MenuItem(QStringLiteral("MRSTATE")), &QAction::triggered, this, [this] { trx_.MRSTATEClick(); });
    connect(MenuItem(QStringLiteral("MREREADCONF")), &QAction::triggered, this,
            [this] { trx_.MREREADCONFClick(); });

    // The entry machine: the items of "Other functions" that start an entry, the exit
    // from the channel and scan modes, and the PC keyboard (every key press of the
    // application is previewed; PreviewKey takes only this window's).
    EntryMachine& entry = ops_.Entry();
    const std::pair<const char*, void (EntryMachine::*)()> entryItems[] = {
        {"MSETSTEP", &EntryMachine::MSETSTEPClick},       {"MSETBFO", &EntryMachine::MSETBFOClick},
        {"MSETOR", &EntryMachine::MSETORClick},           {"MSETPR", &EntryMachine::MSETPRClick},
        {"MSETGR", &EntryMachine::MSETGRClick},           {"MFILLBUF", &EntryMachine::MFILLBUFClick},
        {"MTESTFMAUTO", &EntryMachine::MTESTFMAUTOClick}, {"MTESTFMMAN", &EntryMachine::MTESTFMMANClick},
        {"MEXITCHAN", &EntryMachine::MEXITCHANClick},
    };
    for (const auto& [name, click] : entryItems)
        connect(MenuItem(QString::fromLatin1(name)), &QAction::triggered, this,
                [&entry, click = click] { (entry.*click)(); });
    qApp->installEventFilter(this);

    // The self tests and the service items.
    ConnectServiceItems();

    // The other windows come after the main window, with their menu items.
    windows_ = std::make_unique<SecondaryWindows>(*this, versionText_);
}

TTRP::~TTRP() {
    ops_.AttachDisplay(nullptr);
}

QAction* TTRP::MenuItem(const QString& name) const {
    return menuItems_.value(name, nullptr);
}

void TTRP::SetMenusFromSettings() {
    for (const OptionItem& item : OptionItems())
        if (QAction* action = MenuItem(QString::fromLatin1(item.name)))
            action->setChecked(item.Ticked(config_));
}

void TTRP::SetMainFormCaption() {
    //% "Ravolent "
    setWindowTitle(qtTrId("skanti.progname") + versionText_ + QStringLiteral(" - ") +
                   config_.radio.SerialPortName + QStringLiteral(" / ") +
                   QString::number(config_.radio.SerSpeed));
}

void TTRP::SaveConfig() {
    configFile_.SaveConfig();  // the caption follows through AfterSave
}

TTRP::WindowGeometry TTRP::WindowGeometryToSave() const {
    const QSize screenSize = screen() ? screen()->geometry().size() : QSize(DesignClientW, DesignClientH);
    const layout::Placement p = layout::SavedPlacement(frameGeometry().topLeft(), ClientSize(), screenSize);
    return {p.width, p.height, p.left, p.top};
}

void TTRP::MExitClick() {
    // A question open now would hold the close-down until it was answered.
    if (ops_.Power().Closing()) return;
    //% "Close program"
    const QString title = qtTrId("skanti.closeprogr");
    //% "    Really exit?    "
    const QString question = qtTrId("skanti.reallyexit");
    if (dialogs_.AskYesNo(title, question, UserDialogs::Icon::Question) == UserDialogs::Answer::Yes)
        CloseProgram();
}

void TTRP::EndProgram(int status) {
    for (auto& spare : spareKeys_) {
        if (FlashButton == spare.get()) FlashButton = nullptr;
        if (FlashButtonTX == spare.get()) FlashButtonTX = nullptr;
        if (RepeatButton == spare.get()) RepeatButton = nullptr;
        spare.reset();
    }
    Pictures = LightPictures{};
    closing_ = true;
    if (ExitHook) ExitHook(status);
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

void TTRP::setVisible(bool visible) {
    // The first placement runs before the window system's window is made: a position
    // given then is that of the window's frame; later it would be the client area's.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QMainWindow::setVisible(visible);
}

bool TTRP::eventFilter(QObject* watched, QEvent* event) {
    if (PreviewKey(watched, event)) return true;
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

void TTRP::RunGUIWithoutInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
