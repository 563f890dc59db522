/*
 * Creates the manual window as a text window showing the file ManualPath picks, sized to its
 * longest line.
 */
#include "ManualWindow.h"

#include "ManualLanguage.h"

TFMAN::TFMAN(QWidget* owner, const QString& docDir, const QString& language,
             std::function<int()> magnification)
    : TTextWindow(owner, "FMAN", QStringLiteral("The Ravolent manpage"), "MANMEMO",
                  ManualPath(docDir, language), std::move(magnification), Width::LongestLine) {}
