/*
 * Sizes the state manager's copy dialog from a window definition drawn at 120 pixels per inch, and
 * routes its action to StateManagerFiles::Copy. The layout and button handling come from
 * TNameDialog.
 */
#include "CopyDialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "PanelLayout.h"
#include "StateManagerFiles.h"

namespace {

constexpr int DefinitionPpi = 120;

int screenPpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 is assumed.
    return s ? qRound(s->logicalDotsPerInchY()) : 96;
}

}  // namespace

TNameDialog::Design TFCOPY::DesignAt(int ppi) {
    auto size = [ppi](int w, int h) {
        return layout::ScaleBounds(QRect(0, 0, w, h), QSize(ppi, ppi), QSize(DefinitionPpi, DefinitionPpi))
            .size();
    };
    auto bounds = [ppi](int x, int y, int w, int h) {
        return layout::ScaleBounds(QRect(x, y, w, h), QSize(ppi, ppi), QSize(DefinitionPpi, DefinitionPpi));
    };
    // The 20-pixel font scales like the bounds, so at 96 ppi it is 20 * 96 / 120 = 16. The clamp
    // bounds the product, and the max keeps it at least 1.
    const int font = std::max(1, 20 * std::clamp(ppi, 1, 10000) / DefinitionPpi);
    return {"FCOPY",
            QStringLiteral("Enter copy file name"),
            size(400, 68),
            QSize(),
            "EDCOPYN",
            bounds(0, 0, 400, 38),
            font,
            "BCOPY",
            QStringLiteral("&Copy"),
            bounds(0, 38, 119, 30),
            bounds(284, 38, 116, 30)};
}

TFCOPY::TFCOPY(QWidget* owner, StateManagerFiles& files, std::function<int()> magnification)
    : TNameDialog(owner, DesignAt(screenPpi()), std::move(magnification)), files_(files) {}

bool TFCOPY::Act(const QString& file, const QString& text) {
    return files_.Copy(file, text);
}
