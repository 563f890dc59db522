/*
 * Builds the band-scan window and ties it to its BandScan: the chart fills the top, the three
 * number fields and three lists share one row of six columns, and the six keys fill the row below.
 * The constructor sends the user's edits, choices and clicks to the scan's methods, and the scan's
 * signals come back to refresh the fields, the start key's caption, the chart's points and its
 * frequency range. The window keeps no scan state of its own; showSetup and showRange always read
 * it afresh from the scan.
 */
#include "BandScanWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScreen>

namespace {

// The controls stand in two rows below the chart, six columns wide.
constexpr int Left = 8;
// The 8-pixel gap between the pitch and the width separates the columns; column 5 spans 668 to
// 792, inside the 803-pixel window.
constexpr int ColumnPitch = 132;
constexpr int ColumnWidth = 124;
// Fields start just below the 336-pixel chart; keys start 6 pixels below the fields (340 + 44) and
// end at 436 of the 441 pixels.
constexpr int FieldTop = 340;
constexpr int FieldHeight = 44;
constexpr int KeyTop = 390;
constexpr int KeyHeight = 46;

// For example, column 3 gives 8 + 3 * 132 = 404.
int columnX(int column) {
    return Left + column * ColumnPitch;
}

}  // namespace

TFSCAN::TFSCAN(BandScan& scan, QWidget* parent) : QWidget(parent, Qt::Window), scan_(scan) {
    setObjectName(QStringLiteral("FSCAN"));
    setWindowTitle(QStringLiteral("Band Scan Window"));
    setFixedSize(DesignWidth, DesignHeight);

    ScanPlot = new TScanChart(this);
    ScanPlot->setGeometry(0, 0, DesignWidth, ChartHeight);

    IEFSTART = new TJLabeledIntegerEdit(QStringLiteral("Start frequency"), 8, true, this);
    // Start and stop may be typed negative with up to 8 digits; the step takes no minus sign and
    // ScanStepDigits digits.
    IEFSTOP = new TJLabeledIntegerEdit(QStringLiteral("Stop frequency"), 8, true, this);
    IEFSTEP = new TJLabeledIntegerEdit(QStringLiteral("Frequency step"), ScanStepDigits, false, this);
    int column = 0;
    for (auto [edit, name] : {std::pair{IEFSTART, "IEFSTART"}, {IEFSTOP, "IEFSTOP"}, {IEFSTEP, "IEFSTEP"}}) {
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(columnX(column++), FieldTop, ColumnWidth, FieldHeight);
    }
    // The lists take columns 3 to 5. The index order AM, CW, USB, LSB is the one CBMODEChange and
    // Setup().Mode work with.
    CBMODE = makeList("CBMODE", QStringLiteral("Mode"), 3);
    CBMODE->addItems(
        {QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("USB"), QStringLiteral("LSB")});
    CBBANDW = makeList("CBBANDW", QStringLiteral("Bandwidth"), 4);
    CBSPKR = makeList("CBSPKR", QStringLiteral("Speaker"), 5);

    BSTARTScaN = makeKey("BSTARTScaN", QStringLiteral("Start scan"), QColor(0x40, 0xC0, 0x40), 0);
    BSTOPSCAN = makeKey("BSTOPSCAN", QStringLiteral("Stop scan"), QColor(0xE0, 0x40, 0x40), 1);
    BCLEARSCAN = makeKey("BCLEARSCAN", QStringLiteral("Clear scan"), QColor(), 2);
    BSAVESCAN = makeKey("BSAVESCAN", QStringLiteral("Save scan data\nto CSV file"), QColor(), 3);
    BLOADCSV = makeKey("BLOADCSV", QStringLiteral("Load scan data\nfrom CSV file"), QColor(), 4);
    BCLOSEW = makeKey("BCLOSEW", QStringLiteral("Close window"), QColor(), 5);

    // The lists must have their entries before showSetup selects indices in them; otherwise those
    // indices would select nothing.
    FormCreate();

    // The user's edits and choices go to the scan; what the scan decides comes back.
    connect(IEFSTART, &TJLabeledIntegerEdit::valueEdited, &scan_, &BandScan::SetStart);
    connect(IEFSTOP, &TJLabeledIntegerEdit::valueEdited, &scan_, &BandScan::SetStop);
    connect(IEFSTEP, &TJLabeledIntegerEdit::valueEdited, &scan_, &BandScan::SetStep);
    // activated and valueEdited fire only on the user's own choices and typing, so showSetup
    // setting the controls does not feed the values back into the scan.
    connect(CBMODE, &QComboBox::activated, &scan_, &BandScan::CBMODEChange);
    connect(CBBANDW, &QComboBox::activated, &scan_, &BandScan::SetBandwidth);
    connect(CBSPKR, &QComboBox::activated, &scan_, &BandScan::SetSpeaker);
    connect(BSTARTScaN, &TJButton::clicked, &scan_, &BandScan::BSTARTScaNClick);
    connect(BSTOPSCAN, &TJButton::clicked, &scan_, &BandScan::BSTOPSCANClick);
    connect(BCLEARSCAN, &TJButton::clicked, &scan_, &BandScan::BCLEARSCANClick);
    connect(BSAVESCAN, &TJButton::clicked, &scan_, &BandScan::BSAVESCANClick);
    connect(BLOADCSV, &TJButton::clicked, &scan_, &BandScan::BLOADCSVClick);
    connect(BCLOSEW, &TJButton::clicked, &scan_, &BandScan::BCLOSEWClick);

    connect(&scan_, &BandScan::SetupChanged, this, &TFSCAN::showSetup);
    connect(&scan_, &BandScan::CaptionChanged, this,
            [this] { BSTARTScaN->SetCaption(scan_.StartCaption()); });
    // Only the newest point is passed on; the chart may hold it back until its next flush, which
    // ScanFinished forces.
    connect(&scan_, &BandScan::PointAdded, this, [this] { ScanPlot->Append(scan_.Points().back()); });
    // The range is shown again because after a load it is automatic and must fit the new points.
    connect(&scan_, &BandScan::PointsReset, this, [this] {
        ScanPlot->Reset(scan_.Points());
        showRange();
    });
    connect(&scan_, &BandScan::RangeChanged, this, &TFSCAN::showRange);
    connect(&scan_, &BandScan::ScanFinished, ScanPlot, &TScanChart::Flush);
    connect(&scan_, &BandScan::HideRequested, this, &QWidget::hide);

    // Shows the scan's state as it is now; every later change arrives through the signals above.
    showSetup();
    showRange();
    ScanPlot->Reset(scan_.Points());
}

void TFSCAN::FormCreate() {
    CBSPKR->clear();
    CBSPKR->addItems({
        //% "Off"
        qtTrId("uscan.soff"),
        //% "On"
        qtTrId("uscan.son"),
    });
    CBBANDW->clear();
    CBBANDW->addItems({
        //% "Wide"
        qtTrId("uscan.swide"),
        //% "Intermediate"
        qtTrId("uscan.sintermediate"),
        //% "Narrow"
        qtTrId("uscan.snarrow"),
        //% "Very narrow"
        qtTrId("uscan.sverynarrow"),
    });
}

TJButton* TFSCAN::makeKey(const char* name, const QString& caption, QColor colour, int column) {
    auto* key = new TJButton(this);
    key->setObjectName(QString::fromLatin1(name));
    key->SetBevelWidth(1);  // the panel's default, unlike the main window's keys
    key->SetCaption(caption);
    key->SetColor(colour);
    key->setGeometry(columnX(column), KeyTop, ColumnWidth, KeyHeight);
    return key;
}

// The label takes its natural height and the list the rest of the 44-pixel field; a 16-pixel label
// leaves a 28-pixel list.
QComboBox* TFSCAN::makeList(const char* name, const QString& caption, int column) {
    auto* label = new QLabel(caption, this);
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    label->setBuddy(list);
    const int labelHeight = label->sizeHint().height();
    label->setGeometry(columnX(column), FieldTop, ColumnWidth, labelHeight);
    list->setGeometry(columnX(column), FieldTop + labelHeight, ColumnWidth, FieldHeight - labelHeight);
    return list;
}

void TFSCAN::showSetup() {
    const ScanSetup& s = scan_.Setup();
    IEFSTART->SetValue(s.Start);
    IEFSTOP->SetValue(s.Stop);
    IEFSTEP->SetValue(s.Step);
    CBMODE->setCurrentIndex(s.Mode);
    CBBANDW->setCurrentIndex(s.Bandwidth);
    CBSPKR->setCurrentIndex(s.Speaker);
    CBBANDW->setEnabled(s.BandwidthEnabled);
}

// No fixed range means the axis is fitted to the current points.
void TFSCAN::showRange() {
    if (const auto range = scan_.FixedRange())
        ScanPlot->SetFixedRange(range->min, range->max);
    else
        ScanPlot->FitRange(scan_.Points());
}

// Centres the window only the first time it is shown; later openings keep wherever the user moved
// it. With no screen known, it stays where it is.
void TFSCAN::MSCANWClick() {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void TFSCAN::closeEvent(QCloseEvent* event) {
    // Only hidden: the points stay, nothing is sent.
    event->accept();
    // Stops a running scan without sending anything to the radio, unlike the Close window key.
    scan_.FormClose();
}
