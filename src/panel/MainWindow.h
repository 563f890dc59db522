#pragma once
// TTRP: the main window, the program's front panel and its composition root. It owns
// the transceiver (the CU link, the radio state and the entry state), implements what
// the radio code needs from the window (LinkHost, PanelView), and holds the panel's
// controls, lights, displays, meters, timers and menus.
//
// Start-up builds the panel in its power-off look (only SUPPLY ON/OFF enabled, both
// displays blank); the radio is not contacted until SUPPLY ON/OFF is pressed.

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Config.h"
#include "ConfigFile.h"
#include "DigitText.h"
#include "JButton.h"
#include "LightPictures.h"
#include "LinkHost.h"
#include "PanelView.h"
#include "RemoteServer.h"
#include "Shape.h"
#include "StateFiles.h"
#include "Transceiver.h"
#include "UserDialogs.h"
#include "UserFolders.h"

class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QTimer;

class TTRP : public QMainWindow, public LinkHost, public PanelView, public StateFilesHost {
    Q_OBJECT
  public:
    static constexpr int DesignClientW = 591;
    static constexpr int DesignClientH = 480;
    static constexpr int MinimumWidth = 465;

    // Creates the window (the steps of the window's creation): the settings are read
    // from folders.ConfigDir (Config.xml, or the older Config.dat, or the defaults), the
    // pictures are loaded from folders.ImgDir, the panel gets its power-off look.
    // versionText is shown in the caption.
    TTRP(const UserFolders& folders, UserDialogs& dialogs, const QString& versionText,
         QWidget* parent = nullptr);
    ~TTRP() override;

    Transceiver& trx() { return trx_; }
    // The settings in memory; the Options menu's check marks mirror them.
    TConfig& Config() { return config_; }
    // The settings file (Config.xml).
    ConfigFile& ConfigStore() { return configFile_; }
    // The last state, stored states, channels and the own 500 / 2182 key files.
    StateFiles& Files() { return files_; }
    const UserFolders& Folders() const { return folders_; }
    UserDialogs& Dialogs() { return dialogs_; }
    // Power-ons and power-offs started in this run: a change tells an operation that
    // processed events that the radio was let go of or cycled meanwhile.
    unsigned PowerGeneration() const { return powerChanges_; }

    // The end of the process: receives the exit status; by default it ends the event
    // loop with it. Tests catch it.
    std::function<void(int status)> ExitHook;

    // ---- LinkHost
    void AddMessage(const QString& text) override;
    void RunGUI() override;
    void EnableLog() override;
    int AppendLogLines(const QString& text) override;
    void AppendToLogLine(int index, const QString& text) override;
    // SUPPLY ON/OFF (MainWindowPower.cpp): does nothing while CmdBusy is set (or once
    // the program is closing); powers on when the port is closed, otherwise powers off.
    void BONOFFClick(bool closeLink) override;

    // ---- PanelView
    void UpdatePanel() override;
    void SetActiveButtons() override;
    void SetAllLEDsOff() override;
    void EnableAllControls() override;
    void DisableAllControls() override;
    void DispRXf(bool showNow) override;
    void DispTXf(bool showNow) override;
    void ShowStatusDisplay(bool on) override;
    void BWIDEClick() override;
    void BINTERClick() override;
    void SetFlashEnabled(bool on) override;
    void LightLamp(Lamp lamp) override;
    void SetSpkrBlinkEnabled(bool enabled) override;
    void SetMCU920Checked(bool checked) override;
    void SetMREREADCONFEnabled(bool enabled) override;

    // ---- StateFilesHost
    void RestoreState() override;
    void SetLastAGC(int32_t agc) override;
    void ShowChannels(const QList<ChannelItem>& items) override;
    void ShowOwnKeyCaptions(const QString& caption500, const QString& caption2182) override;

    // ---- Start-up and close-down
    void SetMainFormCaption();
    // File > Exit and the window's close request: asks, then closes down on Yes.
    void MExitClick();
    // Stops polling, ends the link and closes the port, saves what was loaded, then
    // ends the process (through ExitHook) with status 0.
    void CloseProgram();
    // Writes the settings file; the caption follows the port name and speed.
    void SaveConfig();
    // The four window values as the settings file stores them: the client size limited
    // to the screen, the position with negative values as 0.
    struct WindowGeometry {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
    };
    WindowGeometry WindowGeometryToSave() const;

    // ---- Layout, scaling and light colours
    void FormShow();
    void FormResize();
    void FontMagnify(bool all);
    void MFONTMAGNClick(QAction* item);
    void MMAGAFClick();
    void MRedClick();
    void MGreenClick();
    void MYellowClick();
    QSize ClientSize() const;

    // ---- Displays, meters, clock and message log
    void PutRXString(const QString& text);
    void PutTXString(const QString& text);
    QString GetRXString() const;
    QString GetTXString() const;
    static QString FormatBFOFreq(const QString& reply);
    void SetSmeter(int n);
    void SetPmeter(int n);
    void SetMetersColor();
    void MSGDblClick();
    void SMTimer();
    void ClockTimer();
    // The lines of the message log, in order.
    QStringList LogLines() const;

    // ---- Power operations of the menu "Other functions" (MainWindowPower.cpp)
    // Reconnect to CU: power off keeping the link, a pause, power on.
    void MRECCUClick();
    // Reset RTX: "!" to the unit, the port closed, 7 s, power on without saving.
    void MRESETClick();
    // Start dormant state: "f" CR, 5 s with the message, power off with DLE.
    void MSTDORMSTClick();
    // The 500 ms housekeeping timer, running while the radio is on.
    void FLSP_RCMDTimer();
    // The remote-control server that power on and off start and stop (not owned; null:
    // none). Listens on the settings' TCPServerHost and TCPServerPort.
    RemoteServer* TRPServer = nullptr;

    // ---- Panel refresh and key enabling
    void DisableAllButtons();
    void MENALLClick();
    void FLASHTimer();

    // ---- State of the panel (module variables of the window)
    int SMeterLevel = 0;  // 0..20, written by the status poll
    int PMeterLevel = 0;
    QString StatusEvents;  // event characters collected since the last meter tick
    bool HighSWR = false;
    int32_t LastAGC = 0;            // the AGC key's last AGC code
    bool SpkrBlinkEnabled = false;  // the SPEAKER light may blink while the speaker is on
    bool PowerReduced = false;
    bool KeyReleased = true;  // no tuning key held down
    bool ClockBlink = true;
    bool FlashToggle = true;
    int RemoteClients = 0;
    // The clock's time source (tests set a fixed time); local time by default.
    std::function<QDateTime()> Now;
    TJButton* FlashButton = nullptr;
    TJButton* FlashButtonTX = nullptr;
    TJButton* RepeatButton = nullptr;
    int ScanStart = 0;
    int ScanStop = 75;
    int ScanDwell = 10;  // tenths of a second
    int EnterWideWidth = 0;
    int EnterNarrowWidth = 0;
    QColor LedDimColor;
    QColor LedLitColor;
    LightPictures Pictures;

    // ---- The window definition: keys, displays, lamps, meters, log, timers, menus
    TJButton *BUSB, *BLSB, *BAM, *BR3E, *BCW, *BMCW, *BTELEX, *B500, *B2182;
    TJButton *BWIDE, *BINTER, *BNAR, *BVNAR, *BSPKR, *BRFAMP, *BRFATT, *BSQL;
    TJButton *BAGCON, *BAGCFAST, *BAGCSLOW, *BAGCOFF, *BSENSDN, *BSENSUP, *BVOLDN, *BVOLUP;
    TJButton *BTUNEDN, *BTUNEUP, *BRATE, *BBFODN, *BBFOUP, *BDIMDN, *BDIMUP, *BTXEQRX, *BRXEQTX;
    TJButton *BLOW, *BMED, *BFULL, *BTUNE, *BDUP, *BTXONOFF, *BTRANS, *BONOFF;
    TJButton *BRX, *BTX, *BRCL, *BSTO, *BSETT, *BSCAN, *BENTER, *BMINUS;
    std::array<TJButton*, 10> BDigits{};  // B0 .. B9
    std::vector<TJButton*> Keys;          // all 60 keys
    std::vector<TJButton*> LightKeys;     // the 24 keys with a light, in the order they are put out

    std::vector<TDigitText*> RXDigits;  // places 1..8: RXFreq10M .. RXFreq10H
    std::vector<TDigitText*> TXDigits;  // places 1..7: TXFreq10M .. TXFreq100H
    TDigitText* RXFreq10H = nullptr;
    TDigitText* TXFreq1k = nullptr;

    TShape *STEP10H, *STEP100H, *STEP1K, *SPLOW, *SCUR, *SRPWR, *TSHConnected;
    std::vector<TShape*> Shapes;         // every lamp and meter bar
    std::array<TShape*, 21> SMShapes{};  // 1..20
    std::array<TShape*, 21> PMShapes{};  // 1..20
    QFrame *SMGroupBox, *PMGroupBox;
    QLabel *SMLabel, *PMLabel, *LBSIG, *LBPWR, *LRP1, *LRP2;
    std::vector<QWidget*> LampCaptions;  // the captions of SPLOW and SCUR, shown with them
    QPlainTextEdit* MSG;

    QTimer *FLASH, *Clock, *SM, *TStatus, *FLSP_RCMD;

    // Menu items by their names (MExit, MStatus, MMAG100, ...; submenus by their menu's
    // name, for example MOTFUN, MTRANS, MChannels).
    QAction* MenuItem(const QString& name) const;
    std::vector<QAction*> MagnificationItems;  // MMAG100 .. MMAG200

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window definition (PanelDefinition.cpp).
    void BuildPanel();
    void BuildMenus();
    TJButton* makeKey(QWidget* parent, const char* name, const QString& caption, QRect bounds, bool light);
    TDigitText* makeDigit(QWidget* parent, const char* name, int tag, QRect bounds);
    TShape* makeLamp(QWidget* parent, const char* name, QRect bounds);
    QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect bounds, int fontHeight,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    void addControl(QWidget* control, QRect bounds, int fontHeight);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool checkable = false,
                     QActionGroup* group = nullptr);
    QMenu* addMenu(QMenu* parentMenu, const char* name, const QString& caption);

    // Check marks from the settings, without running any handler; and back.
    void SetMenusFromSettings();
    void ApplyLedColour(const QString& name);
    void SetLampLit(TShape* lamp, bool lit);
    static void SetKeyLit(TJButton* key, const QPixmap& on, const QPixmap& off, bool lit);
    void SetLit(TJButton* key, bool lit);
    TJButton* ModeKey(int mode) const;
    // SUPPLY ON/OFF, the three power items and the housekeeping timer.
    void ConnectPowerHandlers();
    // The two halves of BONOFFClick.
    void PowerOn();
    void PowerOff(bool closeLink);
    // A wait of the power operations, showing text (or "Please wait"), during which
    // CmdBusy is held so that SUPPLY ON/OFF and the busy-guarded keys stay still.
    void WaitHoldingBusy(double seconds, const QString& text);

    UserFolders folders_;
    UserDialogs& dialogs_;
    QString versionText_;
    TConfig config_;
    ConfigFile configFile_;
    Transceiver trx_;
    StateFiles files_;

    QWidget* client_ = nullptr;
    struct DesignEntry {
        QWidget* control;
        QRect bounds;
        int fontHeight;  // 0: not a text control
    };
    std::vector<DesignEntry> design_;
    int designClientWidth_ = 0;
    int designClientHeight_ = 0;
    bool shown_ = false;
    bool closing_ = false;
    unsigned powerChanges_ = 0;  // power-ons and power-offs started in this run
    bool logHasLines_ = false;
    std::array<std::unique_ptr<TJButton>, 3> spareKeys_;
    QHash<QString, QAction*> menuItems_;
};
