/*
 * Shows the files of one folder, states or channels, in a list and acts on the selected entry.
 * Delete and the move buttons act at once through StateManagerFiles and reread the list. Rename
 * and Copy open the shared name dialogs, whose Finished signal rereads the list after a change or
 * else clears the selection. Open chooses the folder, caption and visible move button before
 * showing the window. Leaving by Done or by a window-manager close runs ChannelsDone when the
 * folder is the channel one.
 */
#include "StateManagerWindow.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "CopyDialog.h"
#include "PanelLayout.h"
#include "RenameDialog.h"

namespace {

// The client size of the window definition; ButtonTop puts the button row just below the list.
constexpr QSize ClientDesign(254, 190);
constexpr int ButtonW = 40;
constexpr int ButtonH = 46;
constexpr int ButtonTop = TUMGR::ListDesignHeight;

enum Picture { RenamePicture, CopyPicture, ToStatesPicture, ToChannelsPicture, DeletePicture };

// A sheet of paper with a folded corner, its top left at (x, y).
void drawSheet(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
    QPainterPath sheet;
    sheet.moveTo(x, y);
    // The top edge stops 6 short and a diagonal cuts to the right edge, giving the folded corner.
    sheet.lineTo(x + w - 6, y);
    sheet.lineTo(x + w, y + 6);
    sheet.lineTo(x + w, y + h);
    sheet.lineTo(x, y + h);
    sheet.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawPath(sheet);
}

// The pictures of the five buttons, drawn here rather than loaded.
QPixmap buttonPicture(int which) {
    // 32 by 32 to match the icon size set in makeButton, on a transparent ground.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setBold(true);
    switch (which) {
        case RenamePicture: {
            drawSheet(p, 5, 3, 20, 26);
            p.setPen(QPen(QColor(30, 60, 160), 2));
            f.setPixelSize(11);
            p.setFont(f);
            p.drawText(QRect(6, 8, 18, 14), Qt::AlignCenter, QStringLiteral("ab"));
            p.drawLine(QPointF(8, 24), QPointF(22, 24));
            break;
        }
        case CopyPicture:
            drawSheet(p, 3, 2, 17, 21);
            drawSheet(p, 12, 9, 17, 21);
            break;
        case ToStatesPicture:
        case ToChannelsPicture: {
            drawSheet(p, 2, 6, 16, 21);
            p.setPen(QPen(QColor(20, 120, 40), 3));
            p.drawLine(QPointF(12, 16), QPointF(26, 16));
            p.drawLine(QPointF(21, 10), QPointF(27, 16));
            p.drawLine(QPointF(21, 22), QPointF(27, 16));
            f.setPixelSize(10);
            p.setFont(f);
            p.setPen(QColor(20, 120, 40));
            // The two move pictures differ only in this letter.
            p.drawText(QRect(18, 20, 14, 12), Qt::AlignCenter,
                       which == ToStatesPicture ? QStringLiteral("S") : QStringLiteral("C"));
            break;
        }
        case DeletePicture:
            drawSheet(p, 5, 3, 20, 26);
            p.setPen(QPen(QColor(190, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9, 10), QPointF(21, 24));
            p.drawLine(QPointF(21, 10), QPointF(9, 24));
            break;
    }
    return pixmap;
}

}  // namespace

// The caption is left empty here; Open sets it per folder.
TUMGR::TUMGR(QWidget* owner, StateManagerFiles& files, TFNEWN& rename, TFCOPY& copy,
             std::function<int()> magnification)
    : TSmallWindow(owner, "UMGR", QString(), ClientDesign, std::move(magnification)),
      files_(files),
      rename_(rename),
      copy_(copy) {
    setMinimumSize(240, 160);
    TFLB = new QListWidget(this);
    TFLB->setObjectName(QStringLiteral("TFLB"));
    TFLB->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list starts at its design font height; FormShow rescales it on each showing.
    setFontHeight(TFLB, ListDesignFontHeight);
    addControl(TFLB, QRect(0, 0, ListDesignWidth, ListDesignHeight));

    SPREN =
        makeButton("SPREN", QStringLiteral("Rename"), QRect(0, ButtonTop, ButtonW, ButtonH), RenamePicture);
    SPCOPY = makeButton("SPCOPY", QStringLiteral("Copy"), QRect(ButtonW, ButtonTop, ButtonW, ButtonH),
                        CopyPicture);
    // Copy starts disabled while Rename does not; the first selection change sets it with the
    // others.
    SPCOPY->setEnabled(false);
    // The two move buttons share their place: only the one towards the other folder shows.
    SPMOVE2ST = makeButton("SPMOVE2ST", QStringLiteral("Move to state"),
                           QRect(2 * ButtonW, ButtonTop, ButtonW, ButtonH), ToStatesPicture);
    SPMOVE2CH = makeButton("SPMOVE2CH", QStringLiteral("Move to channel"),
                           QRect(2 * ButtonW, ButtonTop, ButtonW, ButtonH), ToChannelsPicture);
    SPDEL1 = makeButton("SPDEL1", QStringLiteral("Delete"), QRect(3 * ButtonW, ButtonTop, ButtonW, ButtonH),
                        DeletePicture);
    BDONE = new QPushButton(QStringLiteral("&Done"), this);
    BDONE->setObjectName(QStringLiteral("BDONE"));
    setFontHeight(BDONE, 14);
    // Right-aligned: 254 - 69 = 185, so Done spans x 185 to 254, clear of the four 40-wide buttons
    // ending at 160.
    addControl(BDONE, QRect(ClientDesign.width() - 69, ButtonTop, 69, ButtonH));

    connect(TFLB, &QListWidget::itemSelectionChanged, this, &TUMGR::TFLBSelectionChange);
    // A click on the entry that is already selected makes the buttons usable again
    // after an activation disabled them.
    connect(TFLB, &QListWidget::itemClicked, this, &TUMGR::TFLBSelectionChange);
    connect(SPDEL1, &QToolButton::clicked, this, &TUMGR::SPDELClick);
    // Both move buttons share one handler, which tells them apart by the button passed.
    connect(SPMOVE2ST, &QToolButton::clicked, this, [this] { SPMOVEClick(SPMOVE2ST); });
    connect(SPMOVE2CH, &QToolButton::clicked, this, [this] { SPMOVEClick(SPMOVE2CH); });
    connect(SPREN, &QToolButton::clicked, this, &TUMGR::SPRENClick);
    connect(SPCOPY, &QToolButton::clicked, this, &TUMGR::SPCOPYClick);
    connect(BDONE, &QPushButton::clicked, this, &TUMGR::BDONEClick);

    // Back from a dialog: read afresh after a change, otherwise drop the selection.
    for (TNameDialog* dialog : {static_cast<TNameDialog*>(&rename_), static_cast<TNameDialog*>(&copy_)})
        connect(dialog, &TNameDialog::Finished, this, [this](bool changed) {
            if (changed)
                ReadList();
            else
                TFLB->clearSelection();
        });
}

QToolButton* TUMGR::makeButton(const char* name, const QString& hint, QRect bounds, int picture) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(QIcon(buttonPicture(picture)));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(false);
    addControl(button, bounds);
    return button;
}

void TUMGR::Open(StateManagerFiles::Folder folder) {
    const bool channels = folder == StateManagerFiles::Folder::Channels;
    if (channels)
        //% "Channel Manager"
        setWindowTitle(qtTrId("skanti.chanmanager"));
    else
        //% "State manager"
        setWindowTitle(qtTrId("skanti.statemanager"));
    folder_ = folder;
    // Read before showing, so the window never appears with the other folder's files.
    ReadList();
    // In the channel folder only the button towards states shows, and the reverse in the states
    // folder.
    SPMOVE2ST->setVisible(channels);
    SPMOVE2CH->setVisible(!channels);
    ShowInFront();
}

void TUMGR::ReadList() {
    TFLB->clear();
    TFLB->addItems(StateManagerFiles::ListFiles(files_.FolderPath(folder_)));
    // Leaves nothing current or selected, so no action can target an entry of the earlier listing.
    TFLB->setCurrentRow(-1);
    TFLB->clearSelection();
}

QString TUMGR::SelectedFile() const {
    const QList<QListWidgetItem*> selected = TFLB->selectedItems();
    if (selected.isEmpty()) return QString();
    // The entry text is appended straight to the folder path; empty with no selection, which the
    // rename, copy and move actions check.
    return files_.FolderPath(folder_) + selected.constFirst()->text();
}

bool TUMGR::Select(const QString& name) {
    // Exact, case-sensitive match; with duplicates the first is taken.
    const QList<QListWidgetItem*> found = TFLB->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) return false;
    TFLB->setCurrentItem(found.constFirst());
    found.constFirst()->setSelected(true);
    return true;
}

void TUMGR::setSelectionButtons(bool enabled) {
    // SPDEL1 is not in this set, so Delete stays enabled with no selection and then hands an empty
    // path to Delete.
    for (QToolButton* b : {SPREN, SPCOPY, SPMOVE2ST, SPMOVE2CH}) b->setEnabled(enabled);
}

void TUMGR::FormActivate() {
    setSelectionButtons(false);
}

void TUMGR::TFLBSelectionChange() {
    setSelectionButtons(!TFLB->selectedItems().isEmpty());
}

void TUMGR::SPDELClick() {
    // The list is reread only when the deletion reports success.
    if (files_.Delete(SelectedFile())) ReadList();
}

void TUMGR::SPMOVEClick(QToolButton* sender) {
    const QString file = SelectedFile();
    // The move runs only with a selection, but the list is reread either way.
    if (!file.isEmpty())
        files_.Move(file, sender == SPMOVE2CH ? StateManagerFiles::Folder::Channels
                                              : StateManagerFiles::Folder::States);
    ReadList();
}

void TUMGR::SPRENClick() {
    const QString file = SelectedFile();
    if (!file.isEmpty()) rename_.Open(file);
}

void TUMGR::SPCOPYClick() {
    const QString file = SelectedFile();
    if (!file.isEmpty()) copy_.Open(file);
}

void TUMGR::BDONEClick() {
    hide();
    // Hidden first, then the callback runs, only for the channel folder.
    if (folder_ == StateManagerFiles::Folder::Channels && ChannelsDone) ChannelsDone();
}

// Scales from the list's design size and font rather than the whole window's, takes only the new
// width and left edge, and centres vertically with the current height.
void TUMGR::FormShow(int magnification) {
    const QSize screenSize = screen() ? screen()->geometry().size() : ClientDesign;
    const layout::DialogPlacement p = layout::ScaleDialog(QSize(ListDesignWidth, ListDesignHeight),
                                                          ListDesignFontHeight, magnification, screenSize);
    setFontHeight(TFLB, p.fontHeight);
    resize(p.width, height());
    move(p.left, (screenSize.height() - height()) / 2);
}

bool TUMGR::event(QEvent* event) {
    // Every activation, including the return from a name dialog, disables the selection buttons
    // until a selection change or a click on an entry enables them.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return TSmallWindow::event(event);
}

void TUMGR::closeEvent(QCloseEvent* event) {
    // Closed through the window manager: as Done, so the Channels menu still follows.
    const bool wasOpen = isVisible();
    TSmallWindow::closeEvent(event);
    if (wasOpen && folder_ == StateManagerFiles::Folder::Channels && ChannelsDone) ChannelsDone();
}
