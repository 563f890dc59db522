#pragma once
// The panel's layout arithmetic: every control follows the window's client size in
// proportion to the design bounds recorded at creation, texts scale by the window
// size and the font magnification, the first placement keeps the window on the
// screen, and the small dialogs scale by the magnification. Integer arithmetic with
// 64-bit products, divisions truncating towards zero.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace layout {

// A control's bounds at the given client size, from its design bounds at the design
// client size. An empty design client size leaves the bounds as they are.
QRect ScaleBounds(const QRect& design, const QSize& client, const QSize& designClient);

// A text's font height (pixels) for a design height (negative: a character height),
// the client size and a magnification in percent: the smaller of the width and the
// height ratio, never below 1.
int ScaledFontHeight(int designHeight, const QSize& client, const QSize& designClient, int magnification);

// The width of ENTER while the +/- key stands beside it.
int EnterNarrowWidth(int enterWidth, int minusWidth);

// The main window's first client size and position from the saved geometry, limited
// to the screen. A saved size below 1 gives the design size; a negative position 0.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
Placement FirstPlacement(int savedWidth, int savedHeight, int savedLeft, int savedTop, const QSize& screen,
                         const QSize& design);

// The main window's point is the top-left corner of its frame (the window manager's
// border and title bar), its size that of the client area below the menu bar; what a
// save records is what the first show asks for, so a window closed and started again
// stands where it stood.
//
// The first show asks the window system for the frame's top-left corner and a window
// of the client size with the menu bar above it, at least the minimum width wide.
struct WindowRequest {
    QPoint framePosition;
    QSize size;  // the menu bar and the client area, without the frame
};
WindowRequest FirstWindowRequest(const Placement& placement, int menuBarHeight, int minimumWidth);

// A save records the frame's top-left corner, 0 where negative, and the client size
// limited to the screen.
Placement SavedPlacement(const QPoint& frameTopLeft, const QSize& client, const QSize& screen);

// A small dialog's size, text height and centred position at a magnification.
struct DialogPlacement {
    int width = 0;
    int height = 0;
    int fontHeight = 0;  // keeps the sign of the design height
    int left = 0;
    int top = 0;
};
DialogPlacement ScaleDialog(const QSize& design, int designFontHeight, int magnification,
                            const QSize& screen);

// The light colours: the name as stored ("red", "green", "yellow") and the dim and
// lit colours of lamps, digits and meter bars. Any other name is yellow.
struct LedColours {
    QString name;
    QColor dim;
    QColor lit;
};
LedColours LedColoursFor(const QString& name);

// A colour written as a 24-bit value with red in the low byte ($0000FF is red).
QColor FromBgr(unsigned value);

}  // namespace layout
