/*
 * Turns design geometry into run-time geometry for the panel. Control bounds and font heights
 * follow the client size relative to the design client size, and dialogs scale by the
 * magnification percentage. The main window's first and saved placements are held within the
 * screen. Each function computes only from its arguments and shares no state, so call order does
 * not matter.
 */
#include "PanelLayout.h"

#include "Config.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace layout {

namespace {

// a × b div c in 64 bits, truncating towards zero; the result is clamped into int.
int mulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    // Multiplying before dividing keeps precision. For example, left 100 at client width 1182 over
    // design width 591 gives 100 × 1182 / 591 = 200.
    const int64_t r = a * b / c;
    return static_cast<int>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

}  // namespace

QRect ScaleBounds(const QRect& design, const QSize& client, const QSize& designClient) {
    if (designClient.width() <= 0 || designClient.height() <= 0) return design;
    return QRect(mulDiv(design.left(), client.width(), designClient.width()),
                 mulDiv(design.top(), client.height(), designClient.height()),
                 mulDiv(design.width(), client.width(), designClient.width()),
                 mulDiv(design.height(), client.height(), designClient.height()));
}

int ScaledFontHeight(int designHeight, const QSize& client, const QSize& designClient, int magnification) {
    if (designClient.width() <= 0 || designClient.height() <= 0) return std::max(1, std::abs(designHeight));
    // Example: design -12, client 1182×480, design client 591×480, magnification 125. Here a =
    // -1773000 / 59100 = -30 and b = -720000 / 48000 = -15. The smaller magnitude, 15, is
    // returned, always positive.
    const int64_t a =
        int64_t{designHeight} * client.width() * magnification / (int64_t{designClient.width()} * 100);
    const int64_t b =
        int64_t{designHeight} * client.height() * magnification / (int64_t{designClient.height()} * 100);
    const int64_t h = std::min(std::llabs(a), std::llabs(b));
    return static_cast<int>(std::clamp<int64_t>(h, 1, 100000));
}

int EnterNarrowWidth(int enterWidth, int minusWidth) {
    // Example: ENTER 100 and +/- 20 give 80 × 96 / 100 = 76.8, which truncates to 76.
    return mulDiv(int64_t{enterWidth} - minusWidth, 96, 100);
}

Placement FirstPlacement(int savedWidth, int savedHeight, int savedLeft, int savedTop, const QSize& screen,
                         const QSize& design) {
    Placement p;
    const int wantW = savedWidth < 1 ? design.width() : savedWidth;
    const int wantH = savedHeight < 1 ? design.height() : savedHeight;
    p.width = std::min(wantW, screen.width());
    p.height = std::min(wantH, screen.height());
    // A saved position that would push the window past the screen edge is pulled back. For
    // example, saved 500 on a 1024 screen with extent 600 leaves room 424, so the result is 424.
    auto place = [](int saved, int screenExtent, int extent) {
        saved = std::max(0, saved);
        const int room = screenExtent - extent;
        if (saved <= room) return saved;
        return room >= 0 ? room : 0;
    };
    p.left = place(savedLeft, screen.width(), p.width);
    p.top = place(savedTop, screen.height(), p.height);
    return p;
}

WindowRequest FirstWindowRequest(const Placement& placement, int menuBarHeight, int minimumWidth) {
    return {QPoint(placement.left, placement.top),
            QSize(std::max(placement.width, minimumWidth), placement.height + menuBarHeight)};
}

Placement SavedPlacement(const QPoint& frameTopLeft, const QSize& client, const QSize& screen) {
    Placement p;
    p.left = std::max(0, frameTopLeft.x());
    p.top = std::max(0, frameTopLeft.y());
    p.width = std::min(client.width(), screen.width());
    p.height = std::min(client.height(), screen.height());
    return p;
}

DialogPlacement ScaleDialog(const QSize& design, int designFontHeight, int magnification,
                            const QSize& screen) {
    DialogPlacement d;
    d.fontHeight = mulDiv(designFontHeight, magnification, 100);
    // Never a height of 0 (a character height stays negative).
    if (d.fontHeight == 0 && designFontHeight != 0) d.fontHeight = designFontHeight < 0 ? -1 : 1;
    d.width = mulDiv(design.width(), magnification, 100);
    d.height = mulDiv(design.height(), magnification, 100);
    // The result is negative when the dialog is wider than the screen. For example, a screen of
    // 1024 and width 300 give left 362.
    d.left = (screen.width() - d.width) / 2;
    d.top = (screen.height() - d.height) / 2;
    return d;
}

QColor FromBgr(unsigned value) {
    // Low byte is red, next is green, third is blue, so 0x0000FF gives pure red; bits above 24 are
    // ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

LedColours LedColoursFor(const QString& name) {
    // The colour table is the settings' own; any other name is yellow.
    const LightColours pair = LightColoursFor(name);
    // The dim and lit colours always come from LightColoursFor; only the stored name falls back to
    // yellow.
    const bool known = name == QLatin1String("red") || name == QLatin1String("green");
    return {known ? name : QStringLiteral("yellow"), FromBgr(pair.dim), FromBgr(pair.lit)};
}

}  // namespace layout
