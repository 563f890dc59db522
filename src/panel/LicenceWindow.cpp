/*
 * Shows the licence file from docDir. The path is joined directly, so docDir needs its trailing
 * "/".
 */
#include "LicenceWindow.h"

TFGNU::TFGNU(QWidget* owner, const QString& docDir, std::function<int()> magnification)
    : TTextWindow(owner, "FGNU", QStringLiteral("GNU General Public License"), "GNUmemo",
                  docDir + QStringLiteral("gpl-3.0.txt"), std::move(magnification)) {}
