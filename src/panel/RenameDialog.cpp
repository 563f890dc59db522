/*
 * A rename dialog built on the shared name dialog with its own layout values; its action passes
 * the opened file and the typed name to StateManagerFiles::Rename and returns its result.
 */
#include "RenameDialog.h"

#include "StateManagerFiles.h"

namespace {

TNameDialog::Design renameDesign() {
    return {"FNEWN",
            QStringLiteral("Enter new name:"),
            {240, 51},
            {240, 48},
            "EDNEWN",
            {0, 0, 240, 17},
            16,
            "BREN",
            QStringLiteral("&Rename"),
            {0, 17, 95, 34},
            {147, 17, 93, 34}};
}

}  // namespace

TFNEWN::TFNEWN(QWidget* owner, StateManagerFiles& files, std::function<int()> magnification)
    : TNameDialog(owner, renameDesign(), std::move(magnification)), files_(files) {}

bool TFNEWN::Act(const QString& file, const QString& text) {
    return files_.Rename(file, text);
}
