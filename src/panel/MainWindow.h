#pragma once
// TTRP: the main window, the program's front panel. It holds the panel's controls,
// lights, displays, meters, timers and menus, renders what the panel's operations ask
// for (PanelDisplay), and binds its keys, menu items and timers to those operations.
// The operations, the transceiver, the settings and the state files are owned by the
// program (RadioProgram) and handed to the window.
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
#include "MessageLog.h"
#include "PanelDisplay.h"
#include "RadioProgram.h"
#include "RemoteServer.h"
#include "ServerAddress.h"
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
class SecondaryWindows;
class TFTCP;

class TTRP : public QMainWindow, public PanelDisplay {
    Q_OBJECT
  public:
    static constexpr int DesignClientW = 591;
    static constexpr int DesignClientH = 480;
    static constexpr int MinimumWidth = 465;

    // Creates the window (the steps of the window's creation): the settings are read
    // from folders.ConfigDir (Config.xml, or the older Config.dat, or the defaults), the
    // pictures are loaded from folders.ImgDir, the panel gets its power-off look.
    // versionText is shown in the caption.
    TTRP(RadioProgram& program, const UserFolders& folders, UserDialogs& dialogs, const QString& versionText,
         QWidget* parent = nullptr);
    ~TTRP() override;

    Transceiver& trx() { return trx_; }
    // The panel's operations (keys, power, the panel's own state).
    FrontPanel& Ops() { return ops_; }
    PowerControl& Power() { return ops_.Power(); }
    // The settings in memory; the Options menu's check marks mirror them.
    TConfig& Config() { return config_; }
    // The settings file (Config.xml).
    ConfigFile& ConfigStore() { return configFile_; }
    // The last state, stored states, channels and the own 500 / 2182 key files.
    StateFiles& Files() { return files_; }
    const UserFolders& Folders() const { return folders_; }
    UserDialogs& Dialogs() { return dialogs_; }
    // The state manager, its dialogs and the small windows of the menus.
    SecondaryWindows& Windows() { return *windows_; }

    // The end of the process: receives the exit status; by default it ends the event
    // loop with it. Tests catch it.
    std::function<void(int status)> ExitHook;

    // ---- MessageLog
    void AddMessage(const QString& text) override;
    void RunGUI() override;
    void RunGUIWithoutInput() override;
    void EnableLog() override;
    int AppendLogLines(const QString& text) override;
    void AppendToLogLine(int index, const QString& text) override;

    // ---- PanelView and PanelDisplay
    // The panel refresh as the operations run it (the idle filter send included).
    void UpdatePanel() { ops_.UpdatePanel(); }
    void ShowStateBeforeFilter() override;
    void ShowStateAfterFilter() override;
    void SetKeyCaption(PanelKey key, const QString& caption) override;
    void SetKeyColor(PanelKey key, unsigned bgr) override;
    void ClearKeyColor(PanelKey key) override;
    void SetKeyEnabled(PanelKey key, bool enabled) override;
    void SetMenuItemEnabled(const QString& name, bool enabled) override;
    void ShowSpeakerLight(bool on) override;
    void ShowNetLamp(bool lit) override;
    void BlankDisplays() override;
    void ShowPowerOff() override;
    void ClearLog() override { MSGDblClick(); }
    void EndProgram(int status) override;
    void SetActiveButtons() override;
    void SetAllLEDsOff() override;
    void EnableAllControls() override;
    void DisableAllControls() override;
    void DispRXf(bool showNow) override;
    void DispTXf(bool showNow) override;
    void ShowStatusDisplay(bool on) override;
    void LightLamp(Lamp lamp) override;
    void SetSpkrBlinkEnabled(bool enabled) override;
    void SetMCU920Checked(bool checked) override;
    void SetMREREADCONFEnabled(bool enabled) override;

    // ---- The entry machine's looks (MainWindowEntry.cpp)
    void ClearRX10Hz() override;
    void ShowMinusKey(bool shown) override;
    void FlashKey(PanelKey key) override;
    bool KeyEnabled(PanelKey key) const override;
    // ---- Tuning, auto-repeat and the status poll (MainWindowTuning.cpp)
    void SetMStatusChecked(bool checked) override;
    void RunWindowTimers(const RunningTimers& timers) override;
    void SetKeyBevelLowered(PanelKey key, bool lowered) override;
    void SetVolumeArrowLit(PanelKey key, bool lit) override;

    // ---- The state files' menus and captions
    void ShowChannels(const QList<ChannelItem>& items) override;
    void ShowOwnKeyCaptions(const QString& caption500, const QString& caption2182) override;

    // ---- Start-up and close-down
    void SetMainFormCaption();
    // File > Exit and the window's close request: asks, then closes down on Yes. Once a
    // close-down is under way (in the events of its DLE's wait) nothing is asked.
    void MExitClick();
    // The close-down of the operations (PowerControl::CloseProgram), which ends the
    // process (through ExitHook) with status 0.
    void CloseProgram() { ops_.Power().CloseProgram(); }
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

    // ---- Remote control (MainWindowRemote.cpp)
    // "TCP Server address:port...": the address dialog with the server's address (FTCP,
    // built by the first call).
    void MTCPSERVERClick();
    // The address dialog's OK: the server dropped and listening on address at once (a
    // failure logged as at power-on), the address saved in the settings.
    void ListenAt(const ServerAddress& address);
    std::unique_ptr<TFTCP> FTCP;

    // ---- Displays, meters, clock and message log
    void PutRXString(const QString& text) override;
    void PutTXString(const QString& text) override;
    QString GetRXString() const;
    QString GetTXString() const;
    static QString FormatBFOFreq(const QString& reply);
    void SetSmeter(int n);
    void SetPmeter(int n);
    void SetMetersColor() override;
    void MSGDblClick();
    void SMTimer();
    void ClockTimer();
    // The lines of the message log, in order.
    QStringList LogLines() const;

    // ---- Panel refresh and key enabling
    void DisableAllButtons() override;
    void MENALLClick();
    void FLASHTimer();

    // ---- State of the panel's rendering (the radio's flags live in Ops())
    bool ClockBlink = true;
    bool FlashToggle = true;
    // The clock's time source (tests set a fixed time); local time by default.
    std::function<QDateTime()> Now;
    TJButton* FlashButton = nullptr;
    TJButton* FlashButtonTX = nullptr;
    TJButton* RepeatButton = nullptr;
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
    TMessageLog* MSG;

    QTimer *FLASH, *Clock, *SM;
    // The key of the window definition for each panel key, and back.
    TJButton* KeyButton(PanelKey key) const { return keyButtons_[static_cast<std::size_t>(key)]; }

    // Menu items by their names (MExit, MStatus, MMAG100, ...; submenus by their menu's
    // name, for example MOTFUN, MTRANS, MChannels).
    QAction* MenuItem(const QString& name) const;
    std::vector<QAction*> MagnificationItems;  // MMAG100 .. MMAG200

  protected:
    void closeEvent(QCloseEvent* event) override;
    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The wheel over the window where no digit took it: one TUNE step.
    void wheelEvent(QWheelEvent* event) override;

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
    // Every key to its operation, and the power items of "Other functions".
    void ConnectKeys();
    // The self tests and the service items of "Other functions" to their operations
    // (MainWindowService.cpp); after the Options items are connected.
    void ConnectServiceItems();
    // The address dialog and its menu item.
    void ConnectRemote();
    // A key press previewed for the PC keyboard (before the focused control sees it):
    // true when the panel consumed it. Only presses in this window count.
    bool PreviewKey(QObject* watched, QEvent* event);
    // The repeat keys' presses and releases, the digits' clicks and wheels and the step
    // lamps to the tuning operations (MainWindowTuning.cpp).
    void ConnectTuning();

    UserFolders folders_;
    UserDialogs& dialogs_;
    QString versionText_;
    TConfig& config_;
    ConfigFile& configFile_;
    Transceiver& trx_;
    StateFiles& files_;
    FrontPanel& ops_;
    std::array<TJButton*, PanelKeyCount> keyButtons_{};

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
    std::array<std::unique_ptr<TJButton>, 3> spareKeys_;
    QHash<QString, QAction*> menuItems_;
    std::unique_ptr<SecondaryWindows> windows_;  // last: gone before what its windows use
};
