#pragma once
// Everything the panel's operations ask of the window: the message log, showing the
// radio state (PanelView), and the few looks of the power operations. Render only:
// nothing here sends to the unit or changes the radio state. The main window
// implements it; tests record the calls.

#include <QList>
#include <QString>

#include "LinkHost.h"
#include "PanelKey.h"
#include "PanelTimers.h"
#include "PanelView.h"
#include "StateFileNames.h"

class PanelDisplay : public MessageLog, public PanelView {
  public:
    // Processes all pending window events once, but holds the user's input (mouse, keys,
    // the window's close) until a pass that takes it; the window still paints, timers and
    // sockets still run.
    virtual void RunGUIWithoutInput() = 0;

    // The refresh of the whole panel from CurState and the panel's flags, in the two
    // halves on either side of the filter send of an idle panel: first the tune-step
    // lamps, the status display, the filter, switch, AGC and mode lights and the split
    // flashing; then the power lights, TX ON/OFF and TRANSMIT, the VOLUME arrows, SCAN
    // and DUPLEX, and the status lamps.
    virtual void ShowStateBeforeFilter() = 0;
    virtual void ShowStateAfterFilter() = 0;

    // A key's caption, and the colour of its face: a 24-bit value with red in the low
    // byte ($0000FF is red), or none (the face's own colour).
    virtual void SetKeyCaption(PanelKey key, const QString& caption) = 0;
    virtual void SetKeyColor(PanelKey key, unsigned bgr) = 0;
    virtual void ClearKeyColor(PanelKey key) = 0;
    // A key enabled or not (the next key rules may change it again).
    virtual void SetKeyEnabled(PanelKey key, bool enabled) = 0;
    // A menu item by its name (MCU920, MREREADCONF, ...) enabled or not.
    virtual void SetMenuItemEnabled(const QString& name, bool enabled) = 0;

    // The housekeeping tick's two lights: the SPEAKER key's light as it blinks
    // (LedOnPic when on, LedOffPic otherwise), and the NET lamp (lit while remote
    // clients are connected). A display without them ignores both.
    virtual void ShowSpeakerLight(bool /*on*/) {}
    virtual void ShowNetLamp(bool /*lit*/) {}

    // The meters take the colours of the status display.
    virtual void SetMetersColor() = 0;
    // Both frequency displays blank.
    virtual void BlankDisplays() = 0;
    // The look of a radio let go: meters at rest and stopped, every control disabled
    // but SUPPLY ON/OFF, TX ON/OFF uncoloured, the log disabled, the firmware item off.
    virtual void ShowPowerOff() = 0;
    // Clears the message log.
    virtual void ClearLog() = 0;

    // The Channels menu and the captions of the own 500 and 2182 keys.
    virtual void ShowChannels(const QList<ChannelItem>& items) = 0;
    virtual void ShowOwnKeyCaptions(const QString& caption500, const QString& caption2182) = 0;

    // The end of the process, after the close-down saved what it keeps: the window
    // lets go of its pictures and ends the event loop with status.
    virtual void EndProgram(int status) = 0;

    // ---- The entry machine's looks
    // Text in the RX display (eight places; in the register entries text is placed
    // over all eight, otherwise over the first seven and the 10 Hz place is left
    // empty) and in the TX display (seven places), right-justified.
    virtual void PutRXString(const QString& text) = 0;
    virtual void PutTXString(const QString& text) = 0;
    // The RX display's 10 Hz place emptied.
    virtual void ClearRX10Hz() = 0;
    // The +/- key shown beside a narrowed ENTER (the BFO entry), or hidden with ENTER
    // at its full width.
    virtual void ShowMinusKey(bool shown) = 0;
    // Every key disabled but SUPPLY ON/OFF.
    virtual void DisableAllButtons() = 0;
    // key becomes the key the flash timer flashes (the timer runs by the panel's rule:
    // the unit's scan).
    virtual void FlashKey(PanelKey key) = 0;
    // Whether key can be pressed now (the PC keyboard presses TRANSMIT and ENTER only
    // then).
    virtual bool KeyEnabled(PanelKey key) const = 0;

    // ---- Tuning, auto-repeat and the status poll
    // The check mark of "Status reading" (MStatus), set without running its handler.
    virtual void SetMStatusChecked(bool checked) = 0;
    // The window's three timers running or stopped as the panel's rule says
    // (FrontPanel::UpdateTimers; a running timer keeps its phase): the meter timer SM
    // (every 250 ms: the meters from SMeterLevel and PMeterLevel, then
    // FrontPanel::ReportStatusEvents), the clock in the TX digits and the flash of the
    // flashing key. The other members of timers are not the window's.
    virtual void RunWindowTimers(const RunningTimers& timers) = 0;
    // A held repeat key looks pressed (bevel lowered) or raised again.
    virtual void SetKeyBevelLowered(PanelKey key, bool lowered) = 0;
    // The arrow picture of a VOLUME key (BVOLDN, BVOLUP) lit or out.
    virtual void SetVolumeArrowLit(PanelKey key, bool lit) = 0;
};
