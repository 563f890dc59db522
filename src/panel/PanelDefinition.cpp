// The window definition of the main window: where every key, display place, lamp,
// meter bar, label and the message log stand on the 591 x 480 client area, with their
// names, captions, fonts and colours; and the menus with their items.
//
// The panel follows the front of the CU 8000: the RX and TX displays along the top
// with the tune-step lamps between them and SUPPLY ON/OFF at the right, the two
// meters below, then the key field in groups (modes, filters and receiver switches,
// AGC, sensitivity and volume, tuning, power and transmitter) beside the entry keypad,
// and the message log along the bottom.

#include <QActionGroup>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include "DisplayFormat.h"
#include "MainWindow.h"
#include "PanelLayout.h"

namespace {

// Colours of the panel (red, green, blue).
const QColor PanelColour(47, 52, 57);
const QColor PanelText(214, 218, 222);
const QColor KeyColour(214, 211, 200);
const QColor KeyText(24, 24, 24);
const QColor DisplayColour(6, 6, 6);
const QColor LampDefault(78, 84, 90);
const QColor LogBase(16, 20, 24);
const QColor LogText(200, 230, 200);

// These are named faces; where the system lacks one, Qt substitutes another font.
const QString KeyFace = QStringLiteral("DejaVu Sans Condensed");
const QString LabelFont = QStringLiteral("DejaVu Sans");

// The key field: nine columns of function keys and four of the keypad, five rows.
constexpr int KeyBevel = 3;
// This is the pixel size of key captions; makeKey records it as each key's font height in design_.
constexpr int KeyFont = 8;
constexpr int KeyW = 44;
constexpr int KeyH = 40;
constexpr int Col0 = 5;
// With KeyW 44 this leaves a 3-pixel gap between keys; column 8 starts at 5 + 8 * 47 = 381 and
// ends at 425, left of the keypad at 432.
constexpr int ColPitch = 47;
constexpr int PadW = 36;
constexpr int Pad0 = 432;
// Keypad keys are 36 wide at a 39 pitch, so column 3 starts at 432 + 3 * 39 = 549 and ends at 585,
// inside the 591-pixel client width.
constexpr int PadPitch = 39;
constexpr int Row0 = 128;
// Row 4 starts at 128 + 4 * 52 = 336 and ends at 376, above the message log at 384; the 12 pixels
// between rows hold the group titles.
constexpr int RowPitch = 52;

constexpr int keyX(int col) {
    return Col0 + col * ColPitch;
}
constexpr int padX(int col) {
    return Pad0 + col * PadPitch;
}
constexpr int rowY(int row) {
    return Row0 + row * RowPitch;
}
QRect keyRect(int col, int row, int span = 1) {
    // A span adds whole pitches, so it also covers the gaps: keyRect(5, 4, 2) starts at x 240, y
    // 336 and is 44 + 47 = 91 wide, ending at 331 where column 6's key ends.
    return QRect(keyX(col), rowY(row), KeyW + (span - 1) * ColPitch, KeyH);
}
QRect padRect(int col, int row, int span = 1) {
    return QRect(padX(col), rowY(row), PadW + (span - 1) * PadPitch, KeyH);
}
// A group title above keys from column `from` to column `to` of a row.
QRect titleRect(int from, int to, int row) {
    // The title sits 12 pixels above the row and is 11 high, so it ends one pixel above the keys;
    // titleRect(0, 8, 0) gives x 5, y 116 and width 381 + 44 - 5 = 420.
    return QRect(keyX(from), rowY(row) - 12, keyX(to) + KeyW - keyX(from), 11);
}
QRect padTitleRect(int from, int to, int row) {
    // This follows the same rule on the keypad grid; padTitleRect(0, 3, 0) gives x 432 and width
    // 549 + 36 - 432 = 153.
    return QRect(padX(from), rowY(row) - 12, padX(to) + PadW - padX(from), 11);
}

// Eight RX digits fill 4 + 8 * 23 = 188 of the 196-wide RX box and seven TX digits fill 4 + 7 * 23
// = 165 of the 173-wide TX box; each digit takes 4 + 48 = 52 of the boxes' 56-pixel height.
constexpr int DigitW = 23;
constexpr int DigitH = 48;
constexpr int DigitFont = 38;

}  // namespace

// Places the control at its design bounds, in its parent's coordinates, and records control,
// bounds and font height in design_; controls without text pass 0.
void TTRP::addControl(QWidget* control, QRect bounds, int fontHeight) {
    control->setGeometry(bounds);
    design_.push_back({control, bounds, fontHeight});
}

// Every key gets the same bevel, key palette and bold 8-pixel caption font, is appended to Keys
// and to design_, and is owned by the parent widget it is created in.
TJButton* TTRP::makeKey(QWidget* parent, const char* name, const QString& caption, QRect bounds, bool light) {
    auto* key = new TJButton(parent);
    key->setObjectName(QString::fromLatin1(name));
    key->SetBevelWidth(KeyBevel);
    QPalette pal = key->palette();
    pal.setColor(QPalette::Button, KeyColour);
    pal.setColor(QPalette::WindowText, KeyText);
    pal.setColor(QPalette::Light, QColor(250, 250, 246));
    pal.setColor(QPalette::Dark, QColor(120, 118, 112));
    key->setPalette(pal);
    QFont f(KeyFace);
    f.setBold(true);
    f.setPixelSize(KeyFont);
    key->LCaption()->setFont(f);
    key->SetCaption(caption);
    // Keys with a light show a picture; the others only their caption.
    key->Image()->setVisible(light);
    Keys.push_back(key);
    addControl(key, bounds, KeyFont);
    return key;
}

// The tag set here is what the tuning handlers read back as the digit's weight; design_ records 38
// as the digit's font height.
TDigitText* TTRP::makeDigit(QWidget* parent, const char* name, int tag, QRect bounds) {
    auto* digit = new TDigitText(parent);
    digit->setObjectName(QString::fromLatin1(name));
    digit->SetTag(tag);
    QFont f(LabelFont);
    f.setPixelSize(DigitFont);
    digit->setFont(f);
    addControl(digit, bounds, DigitFont);
    return digit;
}

TShape* TTRP::makeLamp(QWidget* parent, const char* name, QRect bounds) {
    // Lamps are circles that start in the default lamp colour with a near-black Shadow colour;
    // they join Shapes as well as design_.
    auto* lamp = new TShape(TShape::Kind::Circle, parent);
    lamp->setObjectName(QString::fromLatin1(name));
    QPalette pal = lamp->palette();
    pal.setColor(QPalette::Button, LampDefault);
    pal.setColor(QPalette::Shadow, QColor(20, 20, 20));
    lamp->setPalette(pal);
    Shapes.push_back(lamp);
    addControl(lamp, bounds, 0);
    return lamp;
}

QLabel* TTRP::makeLabel(QWidget* parent, const char* name, const QString& text, QRect bounds, int fontHeight,
                        Qt::Alignment align) {
    // Creates a TJLabel but returns it as a QLabel; the label is flat, bold, in the panel's text
    // colour and pixel-sized to fontHeight, which design_ records as well.
    auto* label = new TJLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetLabelStyle(TLabelStyle::lsNone);
    label->setText(text);
    label->setAlignment(align);
    QFont f(LabelFont);
    f.setPixelSize(fontHeight);
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, PanelText);
    label->setPalette(pal);
    addControl(label, bounds, fontHeight);
    return label;
}

// Builds every control of the panel on client_, the central widget; controls made inside a box
// (the digits, the meter captions and the bars) take bounds relative to that box.
void TTRP::BuildPanel() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("TRPClient"));
    client_->setAutoFillBackground(true);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, PanelColour);
    pal.setColor(QPalette::WindowText, PanelText);
    client_->setPalette(pal);
    setCentralWidget(client_);
    // The client starts at its design size, and every bound below is given in those units.
    client_->resize(DesignClientW, DesignClientH);

    // A sunken 2-pixel panel frame filled with the given colour; it serves for both displays and
    // both meters.
    auto darkBox = [&](const char* name, QRect bounds, const QColor& colour) {
        auto* box = new QFrame(client_);
        box->setObjectName(QString::fromLatin1(name));
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setLineWidth(2);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, colour);
        p.setColor(QPalette::Light, QColor(110, 116, 122));
        p.setColor(QPalette::Dark, QColor(12, 14, 16));
        box->setPalette(p);
        addControl(box, bounds, 0);
        return box;
    };

    // --- The displays, the step lamps, SUPPLY ON/OFF and the NET lamp.
    makeLabel(client_, "LRXTITLE", QStringLiteral("RX  kHz"), QRect(7, 2, 120, 11), 9);
    QFrame* rxBox = darkBox("RXBox", QRect(5, 14, 196, 56), DisplayColour);
    static const char* const rxNames[8] = {"RXFreq10M", "RXFreq1M",  "RXFreq100k", "RXFreq10k",
                                           "RXFreq1k",  "RXFreqDOT", "RXFreq100H", "RXFreq10H"};
    // Weights in hertz from 10 MHz down, in the order the digits stand from left to right; the dot
    // in the middle, at index 5, is -1.
    static const int rxTags[8] = {10000000, 1000000, 100000, 10000, 1000, -1, 100, -10};
    // Digit i sits at x 4 + 23 * i inside the box, so the dot at i = 5 takes a full digit's width.
    for (int i = 0; i < 8; ++i)
        RXDigits.push_back(makeDigit(rxBox, rxNames[i], rxTags[i], QRect(4 + DigitW * i, 4, DigitW, DigitH)));
    // The last RX digit is also kept under its own member.
    RXFreq10H = RXDigits[7];

    makeLabel(client_, "LSTEPTITLE", QStringLiteral("STEP"), QRect(206, 3, 44, 11), 9);
    // The three lamps stand 17 pixels apart, and each caption sits one pixel higher than its lamp.
    STEP10H = makeLamp(client_, "STEP10H", QRect(208, 18, 11, 11));
    STEP100H = makeLamp(client_, "STEP100H", QRect(208, 35, 11, 11));
    STEP1K = makeLamp(client_, "STEP1K", QRect(208, 52, 11, 11));
    makeLabel(client_, "LSTEP10H", QStringLiteral("10 Hz"), QRect(222, 17, 30, 13), 8);
    makeLabel(client_, "LSTEP100H", QStringLiteral("100 Hz"), QRect(222, 34, 32, 13), 8);
    makeLabel(client_, "LSTEP1K", QStringLiteral("1 kHz"), QRect(222, 51, 30, 13), 8);

    makeLabel(client_, "LTXTITLE", QStringLiteral("TX  kHz"), QRect(257, 2, 120, 11), 9);
    QFrame* txBox = darkBox("TXBox", QRect(255, 14, 173, 56), DisplayColour);
    static const char* const txNames[7] = {"TXFreq10M", "TXFreq1M",  "TXFreq100k", "TXFreq10k",
                                           "TXFreq1k",  "TXFreqDOT", "TXFreq100H"};
    static const int txTags[7] = {10000000, 1000000, 100000, 10000, 1000, -1, 100};
    for (int i = 0; i < 7; ++i)
        TXDigits.push_back(makeDigit(txBox, txNames[i], txTags[i], QRect(4 + DigitW * i, 4, DigitW, DigitH)));
    // TXDigits[4], the 1 kHz digit, also gets its own member.
    TXFreq1k = TXDigits[4];
    // Index 5 of both rows is the dot place, whose text is set only once, here.
    RXDigits[5]->setText(QStringLiteral("."));
    TXDigits[5]->setText(QStringLiteral("."));

    // This key is off the key grid: it starts at the keypad's left edge, 432, is 75 wide and ends
    // at 507, before the NET lamp at 518.
    BONOFF =
        makeKey(client_, "BONOFF", QStringLiteral("SUPPLY\nON/OFF (OFF)"), QRect(padX(0), 16, 75, 46), false);
    // Its colour is given in blue-green-red order and converted by layout::FromBgr.
    BONOFF->SetColor(layout::FromBgr(0x7E7EFF));
    TSHConnected = makeLamp(client_, "TSHConnected", QRect(518, 20, 12, 12));
    makeLabel(client_, "LNET", QStringLiteral("NET"), QRect(534, 19, 40, 14), 9);
    makeLabel(client_, "LMODEL", QStringLiteral("CU 8000"), QRect(512, 40, 74, 20), 14, Qt::AlignCenter);

    // --- The meters (shown while status reading is on) and the status lamps.
    LBSIG = makeLabel(client_, "LBSIG", QStringLiteral("SIG"), QRect(5, 87, 30, 14), 9);
    SMGroupBox = darkBox("SMGroupBox", QRect(36, 74, 167, 40), QColor(18, 22, 26));
    // Both meter captions start from the zero readings of display::SignalCaption and
    // display::PowerCaption.
    SMLabel = makeLabel(SMGroupBox, "SMLabel", display::SignalCaption(0), QRect(4, 2, 159, 12), 9,
                        Qt::AlignRight | Qt::AlignVCenter);
    LBPWR = makeLabel(client_, "LBPWR", QStringLiteral("PWR"), QRect(220, 87, 34, 14), 9);
    PMGroupBox = darkBox("PMGroupBox", QRect(255, 74, 173, 40), QColor(18, 22, 26));
    PMLabel = makeLabel(PMGroupBox, "PMLabel", display::PowerCaption(0), QRect(4, 2, 165, 12), 9,
                        Qt::AlignRight | Qt::AlignVCenter);
    // Meter bars are rectangles whose fill and shadow both start in the default lamp colour; they
    // join Shapes and design_ like the lamps.
    auto makeBar = [&](QWidget* box, const QString& name, QRect bounds) {
        auto* bar = new TShape(TShape::Kind::Rectangle, box);
        bar->setObjectName(name);
        QPalette p = bar->palette();
        p.setColor(QPalette::Button, LampDefault);
        p.setColor(QPalette::Shadow, LampDefault);
        bar->setPalette(p);
        Shapes.push_back(bar);
        addControl(bar, bounds, 0);
        return bar;
    };
    for (int i = 1; i <= 20; ++i) {
        // The bars grow in height towards the top of the range, as on a bar meter.
        const int h = 8 + (i * 14) / 20;
        // Bar i starts at 4 + 8 * (i - 1), so bar 20 spans 156 to 162 of the 167-wide signal box;
        // power bars start 2 pixels further right (bar 20 spans 158 to 164 of 173). Both arrays
        // are filled at indices 1 to 20.
        SMShapes[i] =
            makeBar(SMGroupBox, QStringLiteral("SMShape%1").arg(i), QRect(4 + 8 * (i - 1), 36 - h, 6, h));
        PMShapes[i] =
            makeBar(PMGroupBox, QStringLiteral("PMShape%1").arg(i), QRect(6 + 8 * (i - 1), 36 - h, 6, h));
    }
    // The left lamps sit at padX(0) + 2 = 434; the reduced-power lamp sits at padX(2) + 2 = 512,
    // between its two caption lines at 80 and 96.
    SPLOW = makeLamp(client_, "SPLOW", QRect(padX(0) + 2, 80, 11, 11));
    QLabel* lowLabel =
        makeLabel(client_, "LSPLOW", QStringLiteral("SWR OK"), QRect(padX(0) + 16, 79, 56, 13), 8);
    SCUR = makeLamp(client_, "SCUR", QRect(padX(0) + 2, 98, 11, 11));
    QLabel* curLabel =
        makeLabel(client_, "LSCUR", QStringLiteral("500/2182"), QRect(padX(0) + 16, 97, 56, 13), 8);
    SRPWR = makeLamp(client_, "SRPWR", QRect(padX(2) + 2, 89, 11, 11));
    LRP1 = makeLabel(client_, "LRP1", QStringLiteral("REDUCED"), QRect(padX(2) + 16, 80, 60, 12), 8);
    LRP2 = makeLabel(client_, "LRP2", QStringLiteral("POWER"), QRect(padX(2) + 16, 96, 60, 12), 8);
    // Like the meters, the status lamps are shown only while status reading is on.
    for (QWidget* w : std::initializer_list<QWidget*>{SPLOW, lowLabel, SCUR, curLabel, SRPWR, LRP1, LRP2})
        w->hide();
    // The captions of the SWR and 500/2182 lamps come and go with their lamps.
    LampCaptions = {lowLabel, curLabel};

    // --- The key field.
    makeLabel(client_, "LMODE", QStringLiteral("MODE"), titleRect(0, 8, 0), 8, Qt::AlignCenter);
    BUSB = makeKey(client_, "BUSB", QStringLiteral("USB"), keyRect(0, 0), true);
    BLSB = makeKey(client_, "BLSB", QStringLiteral("LSB"), keyRect(1, 0), true);
    BAM = makeKey(client_, "BAM", QStringLiteral("AM"), keyRect(2, 0), true);
    BR3E = makeKey(client_, "BR3E", QStringLiteral("R3E"), keyRect(3, 0), true);
    BCW = makeKey(client_, "BCW", QStringLiteral("CW"), keyRect(4, 0), true);
    BMCW = makeKey(client_, "BMCW", QStringLiteral("MCW"), keyRect(5, 0), true);
    BTELEX = makeKey(client_, "BTELEX", QStringLiteral("TELEX"), keyRect(6, 0), true);
    B500 = makeKey(client_, "B500", QStringLiteral("500"), keyRect(7, 0), false);
    B2182 = makeKey(client_, "B2182", QStringLiteral("2182"), keyRect(8, 0), false);

    makeLabel(client_, "LFILTER", QStringLiteral("FILTER"), titleRect(0, 3, 1), 8, Qt::AlignCenter);
    BWIDE = makeKey(client_, "BWIDE", QStringLiteral("WIDE"), keyRect(0, 1), true);
    BINTER = makeKey(client_, "BINTER", QStringLiteral("INTER"), keyRect(1, 1), true);
    BNAR = makeKey(client_, "BNAR", QStringLiteral("NARROW"), keyRect(2, 1), true);
    BVNAR = makeKey(client_, "BVNAR", QStringLiteral("VERY\nNARROW"), keyRect(3, 1), true);
    makeLabel(client_, "LRECEIVER", QStringLiteral("RECEIVER"), titleRect(5, 8, 1), 8, Qt::AlignCenter);
    BSPKR = makeKey(client_, "BSPKR", QStringLiteral("SPEAKER"), keyRect(5, 1), true);
    BRFAMP = makeKey(client_, "BRFAMP", QStringLiteral("RF AMP"), keyRect(6, 1), true);
    BRFATT = makeKey(client_, "BRFATT", QStringLiteral("ANT ATT"), keyRect(7, 1), true);
    BSQL = makeKey(client_, "BSQL", QStringLiteral("SQUELCH"), keyRect(8, 1), true);

    makeLabel(client_, "LAGC", QStringLiteral("AGC"), titleRect(0, 3, 2), 8, Qt::AlignCenter);
    BAGCON = makeKey(client_, "BAGCON", QStringLiteral("ON"), keyRect(0, 2), true);
    BAGCFAST = makeKey(client_, "BAGCFAST", QStringLiteral("FAST"), keyRect(1, 2), true);
    BAGCSLOW = makeKey(client_, "BAGCSLOW", QStringLiteral("SLOW"), keyRect(2, 2), true);
    BAGCOFF = makeKey(client_, "BAGCOFF", QStringLiteral("OFF"), keyRect(3, 2), true);
    // These are the down and up triangles, shared by the arrow-key pairs below.
    const QString down = QStringLiteral("\u25BC");
    const QString up = QStringLiteral("\u25B2");
    makeLabel(client_, "LSENS", QStringLiteral("SENSITIVITY"), titleRect(5, 6, 2), 8, Qt::AlignCenter);
    BSENSDN = makeKey(client_, "BSENSDN", down, keyRect(5, 2), false);
    BSENSUP = makeKey(client_, "BSENSUP", up, keyRect(6, 2), false);
    makeLabel(client_, "LVOLUME", QStringLiteral("VOLUME"), titleRect(7, 8, 2), 8, Qt::AlignCenter);
    // The volume keys carry no caption; their pictures are made visible further down, after
    // makeKey has hidden them.
    BVOLDN = makeKey(client_, "BVOLDN", QString(), keyRect(7, 2), false);
    BVOLUP = makeKey(client_, "BVOLUP", QString(), keyRect(8, 2), false);

    makeLabel(client_, "LTUNE", QStringLiteral("TUNE"), titleRect(0, 2, 3), 8, Qt::AlignCenter);
    BTUNEDN = makeKey(client_, "BTUNEDN", down, keyRect(0, 3), false);
    BTUNEUP = makeKey(client_, "BTUNEUP", up, keyRect(1, 3), false);
    BRATE = makeKey(client_, "BRATE", QStringLiteral("TUNE\nRATE"), keyRect(2, 3), false);
    makeLabel(client_, "LBFO", QStringLiteral("BFO"), titleRect(3, 4, 3), 8, Qt::AlignCenter);
    BBFODN = makeKey(client_, "BBFODN", down, keyRect(3, 3), false);
    BBFOUP = makeKey(client_, "BBFOUP", up, keyRect(4, 3), false);
    makeLabel(client_, "LDIMMER", QStringLiteral("DIMMER"), titleRect(5, 6, 3), 8, Qt::AlignCenter);
    BDIMDN = makeKey(client_, "BDIMDN", down, keyRect(5, 3), false);
    BDIMUP = makeKey(client_, "BDIMUP", up, keyRect(6, 3), false);
    makeLabel(client_, "LCOPY", QStringLiteral("COPY"), titleRect(7, 8, 3), 8, Qt::AlignCenter);
    BTXEQRX = makeKey(client_, "BTXEQRX", QStringLiteral("TX=RX"), keyRect(7, 3), false);
    BRXEQTX = makeKey(client_, "BRXEQTX", QStringLiteral("RX=TX"), keyRect(8, 3), false);

    makeLabel(client_, "LPOWER", QStringLiteral("POWER"), titleRect(0, 2, 4), 8, Qt::AlignCenter);
    BLOW = makeKey(client_, "BLOW", QStringLiteral("LOW"), keyRect(0, 4), true);
    BMED = makeKey(client_, "BMED", QStringLiteral("MED"), keyRect(1, 4), true);
    BFULL = makeKey(client_, "BFULL", QStringLiteral("FULL"), keyRect(2, 4), true);
    makeLabel(client_, "LTRANSMITTER", QStringLiteral("TRANSMITTER"), titleRect(3, 8, 4), 8, Qt::AlignCenter);
    BTUNE = makeKey(client_, "BTUNE", QStringLiteral("TX\nTUNE"), keyRect(3, 4), false);
    BDUP = makeKey(client_, "BDUP", QStringLiteral("DUPLEX"), keyRect(4, 4), true);
    // TX ON/OFF and TRANSMIT each span two columns, 5 to 6 and 7 to 8.
    BTXONOFF = makeKey(client_, "BTXONOFF", QStringLiteral("TX\nON/OFF (OFF)"), keyRect(5, 4, 2), false);
    BTRANS = makeKey(client_, "BTRANS", QStringLiteral("TRANSMIT"), keyRect(7, 4, 2), false);

    // --- The keypad.
    makeLabel(client_, "LENTRY", QStringLiteral("ENTRY"), padTitleRect(0, 3, 0), 8, Qt::AlignCenter);
    BRX = makeKey(client_, "BRX", QStringLiteral("RX"), padRect(0, 0), false);
    BTX = makeKey(client_, "BTX", QStringLiteral("TX"), padRect(1, 0), false);
    BRCL = makeKey(client_, "BRCL", QStringLiteral("RCL"), padRect(2, 0), false);
    BSTO = makeKey(client_, "BSTO", QStringLiteral("STO"), padRect(3, 0), false);
    static const char* const digitNames[10] = {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"};
    // Digits 1 to 9 fill three columns from row 1, so 1 is at (0, 1), 5 at (1, 2) and 9 at (2, 3);
    // 0 goes below at (0, 4).
    for (int d = 1; d <= 9; ++d) {
        const int col = (d - 1) % 3;
        const int row = 1 + (d - 1) / 3;
        BDigits[d] = makeKey(client_, digitNames[d], QString::number(d), padRect(col, row), false);
    }
    BDigits[0] = makeKey(client_, digitNames[0], QStringLiteral("0"), padRect(0, 4), false);
    for (int d = 0; d <= 9; ++d) {
        // Each digit key's tag is the character code of its digit, '0' + d.
        BDigits[d]->SetTag('0' + d);
        QFont f = BDigits[d]->LCaption()->font();
        // The caption font grows to 13 pixels on the key itself; design_ still holds 8 for these
        // keys until the loop after the log brings it in line.
        f.setPixelSize(13);
        BDigits[d]->LCaption()->setFont(f);
    }
    BSETT = makeKey(client_, "BSETT", QStringLiteral("SET\nTIME"), padRect(3, 1), false);
    BSCAN = makeKey(client_, "BSCAN", QStringLiteral("SCAN"), padRect(3, 2), true);
    // ENTER spans keypad columns 1 to 3 of the last row: x 471, width 36 + 2 * 39 = 114, ending at
    // 585.
    BENTER = makeKey(client_, "BENTER", QStringLiteral("ENTER"), padRect(1, 4, 3), false);
    BMINUS = makeKey(client_, "BMINUS", QStringLiteral("+/-"), padRect(3, 4), false);
    // The +/- key gets a raised caption but is hidden from the start.
    BMINUS->LCaption()->SetLabelStyle(TLabelStyle::lsRaised);
    BMINUS->hide();
    BVOLDN->Image()->setVisible(true);
    BVOLUP->Image()->setVisible(true);
    // These are the 24 keys made with a light, the same set as the light = true calls above,
    // listed in another order.
    LightKeys = {BUSB,  BLSB,   BAM,    BTELEX, BR3E,   BCW,      BMCW,     BLOW,
                 BMED,  BFULL,  BDUP,   BSCAN,  BWIDE,  BINTER,   BNAR,     BVNAR,
                 BSPKR, BRFAMP, BRFATT, BSQL,   BAGCON, BAGCFAST, BAGCSLOW, BAGCOFF};

    // --- The message log.
    MSG = new TMessageLog(client_);
    MSG->setObjectName(QStringLiteral("MSG"));
    MSG->setReadOnly(true);
    MSG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MSG->setLineWrapMode(QPlainTextEdit::NoWrap);
    MSG->setFrameShape(QFrame::Panel);
    MSG->setFrameShadow(QFrame::Sunken);
    QFont logFont(QStringLiteral("DejaVu Sans Mono"));
    logFont.setPixelSize(10);
    MSG->setFont(logFont);
    QPalette logPal = MSG->palette();
    logPal.setColor(QPalette::Base, LogBase);
    logPal.setColor(QPalette::Text, LogText);
    // The log is disabled below, so the Disabled group's base and text colours are the ones it
    // shows.
    logPal.setColor(QPalette::Disabled, QPalette::Base, LogBase);
    logPal.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 130, 120));
    MSG->setPalette(logPal);
    MSG->setEnabled(false);
    // Mouse events on the log's viewport reach this window's eventFilter before the log sees them.
    MSG->viewport()->installEventFilter(this);
    // The bounds run from x 5 to 585 and from y 384 to 476, along the bottom of the 480-high
    // client area below the key field.
    addControl(MSG, QRect(5, 384, 580, 92), 10);

    // The digit keys carry a larger caption font than the other keys.
    for (auto& entry : design_)
        for (int d = 0; d <= 9; ++d)
            if (entry.control == BDigits[d]) entry.fontHeight = 13;

    // --- Timers of the panel.
    auto makeTimer = [&](const char* name, int interval) {
        // Timers are created with their interval but not started; RunWindowTimers starts or stops
        // them.
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        return timer;
    };
    FLASH = makeTimer("FLASH", 200);
    Clock = makeTimer("Clock", 500);
    SM = makeTimer("SM", 250);
}

// An item is checkable when asked to be or when it joins a group, and every item is inserted into
// menuItems_ under its object name.
QAction* TTRP::addItem(QMenu* menu, const char* name, const QString& caption, bool checkable,
                       QActionGroup* group) {
    auto* item = new QAction(caption, menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(checkable || group);
    if (group) group->addAction(item);
    menu->addAction(item);
    menuItems_.insert(item->objectName(), item);
    return item;
}

QMenu* TTRP::addMenu(QMenu* parentMenu, const char* name, const QString& caption) {
    // A null parentMenu puts the menu on the menu bar; otherwise it becomes a submenu of
    // parentMenu.
    QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu's own action gets the same name and goes into menuItems_, so a whole menu can be
    // handled like an item, as the Channels menu is just below.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menuItems_.insert(menu->objectName(), menu->menuAction());
    return menu;
}

void TTRP::BuildMenus() {
    // Each call makes a new exclusive group owned by the window, so checking one item of the group
    // unchecks the others.
    auto exclusive = [this]() {
        auto* group = new QActionGroup(this);
        group->setExclusive(true);
        return group;
    };

    QMenu* file = addMenu(nullptr, "MFile", QStringLiteral("&File"));
    addItem(file, "MLSTATE", QStringLiteral("&Load state"));
    addItem(file, "MSSTATE", QStringLiteral("&Save state"));
    addItem(file, "MSCHANN", QStringLiteral("Save &channel"));
    file->addSeparator();
    addItem(file, "MMANST", QStringLiteral("&Manage states"));
    addItem(file, "MMANCH", QStringLiteral("Mana&ge channels"));
    file->addSeparator();
    addItem(file, "MRELCH", QStringLiteral("&Reload channels directory"));
    file->addSeparator();
    addItem(file, "MExit", QStringLiteral("&Exit"));

    QMenu* channels = addMenu(nullptr, "MChannels", QStringLiteral("&Channels"));
    // The Channels menu starts disabled through its menu action.
    channels->menuAction()->setEnabled(false);

    QMenu* options = addMenu(nullptr, "MOptions", QStringLiteral("&Options"));
    QMenu* port = addMenu(options, "MPort", QStringLiteral("RS232 &Port"));
    QActionGroup* portGroup = exclusive();
    // The defaults checked at start are ttyS0, 2400 baud, no inter-character delay and, further
    // down, yellow LEDs.
    addItem(port, "Mttys0", QStringLiteral("ttyS&0"), true, portGroup)->setChecked(true);
    addItem(port, "Mttys1", QStringLiteral("ttyS&1"), true, portGroup);
    port->addSeparator();
    addItem(port, "MCustom", QStringLiteral("&Custom..."), true, portGroup);
    QMenu* speed = addMenu(options, "MSpeed", QStringLiteral("RS232 &Speed"));
    QActionGroup* speedGroup = exclusive();
    addItem(speed, "M300b", QStringLiteral("&300 baud"), true, speedGroup);
    addItem(speed, "M2400B", QStringLiteral("2&400 baud"), true, speedGroup)->setChecked(true);
    QMenu* delay = addMenu(options, "MINTDELAY", QStringLiteral("Inter-character &delay"));
    QActionGroup* delayGroup = exclusive();
    addItem(delay, "MICDNONE", QStringLiteral("&None"), true, delayGroup)->setChecked(true);
    addItem(delay, "MICD2", QStringLiteral("&2 ms"), true, delayGroup);
    addItem(delay, "MICD5", QStringLiteral("&5 ms"), true, delayGroup);
    addItem(delay, "MICD10", QStringLiteral("&10 ms"), true, delayGroup);
    options->addSeparator();
    addItem(options, "MTCPSERVER", QStringLiteral("TCP Server &address:port..."));
    // TUNE on a remote frequency change starts checked.
    addItem(options, "MTCHF", QStringLiteral("&TUNE when remote changes frequency"), true)->setChecked(true);
    options->addSeparator();
    // The firmware item, like the prog tune step and configuration re-read items further down,
    // starts disabled.
    addItem(options, "MCU920", QStringLiteral("CU8000 firmware &92.0"), true)->setEnabled(false);
    options->addSeparator();
    QMenu* transceiver = addMenu(options, "MTRANS", QStringLiteral("&Transceiver"));
    QActionGroup* followGroup = exclusive();
    addItem(transceiver, "MDISU", QStringLiteral("D&isabled"), true, followGroup);
    addItem(transceiver, "MDEFU", QStringLiteral("&Deferred update"), true, followGroup);
    addItem(transceiver, "MIMMU", QStringLiteral("&Immediate update"), true, followGroup);
    addItem(options, "MStatus", QStringLiteral("&Status reading"), true);
    addItem(options, "MUSEUTC", QStringLiteral("Use &UTC time"), true);
    addItem(options, "MPROGSTEP", QStringLiteral("Enable &prog tune step"), true)->setEnabled(false);
    addItem(options, "MALWLP", QStringLiteral("Always start in &LP mode"), true);
    options->addSeparator();
    QMenu* colour = addMenu(options, "MenuItem8", QStringLiteral("LED &color"));
    QActionGroup* colourGroup = exclusive();
    addItem(colour, "MRed", QStringLiteral("&Red"), true, colourGroup);
    addItem(colour, "MGreen", QStringLiteral("&Green"), true, colourGroup);
    addItem(colour, "MYellow", QStringLiteral("&Yellow"), true, colourGroup)->setChecked(true);
    QMenu* magnification = addMenu(options, "MenuItem19", QStringLiteral("Font &magnification %"));
    QActionGroup* magGroup = exclusive();
    static const struct {
        const char* name;
        const char* caption;
        int tag;
    } mags[] = {{"MMAG100", "1&00", 100}, {"MMAG110", "&110", 110}, {"MMAG125", "1&25", 125},
                {"MMAG150", "1&50", 150}, {"MMAG175", "1&75", 175}, {"MMAG200", "2&00", 200}};
    // Each magnification item carries its percentage as data and joins MagnificationItems in the
    // order 100 to 200; none of them is checked here.
    for (const auto& m : mags) {
        QAction* item = addItem(magnification, m.name, QString::fromLatin1(m.caption), true, magGroup);
        item->setData(m.tag);
        MagnificationItems.push_back(item);
    }
    options->addSeparator();
    addItem(options, "MMAGAF", QStringLiteral("Magnify &all fonts"), true);
    options->addSeparator();
    addItem(options, "MENALL", QStringLiteral("Enable &all controls"), true);
    options->addSeparator();
    addItem(options, "MSHOWC", QStringLiteral("Show &CU commands"), true);
    addItem(options, "MSHOWHAMLIB", QStringLiteral("Show &hamlib commands"), true);

    QMenu* other = addMenu(nullptr, "MOTFUN", QStringLiteral("Other &functions"));
    addItem(other, "MRECCU", QStringLiteral("&Reconnect to CU"));
    addItem(other, "MRESET", QStringLiteral("&Reset RTX"));
    addItem(other, "MSTDORMST", QStringLiteral("Start &dormant state"));
    other->addSeparator();
    addItem(other, "MRSTATE", QStringLiteral("Restore c&urrent state"));
    addItem(other, "MREREADCONF", QStringLiteral("Re-read &configuration from CU"))->setEnabled(false);
    other->addSeparator();
    addItem(other, "MRCONF", QStringLiteral("Read TU8000 &configuration"));
    addItem(other, "MRCU", QStringLiteral("Read &CU8000 version"));
    addItem(other, "MRTU", QStringLiteral("Read &TU8000 version"));
    QAction* hours = addItem(other, "MReadHours", QStringLiteral("Read ON hours"));
    QAction* showStep = addItem(other, "MSHOWPROGSTEP", QStringLiteral("Show &programmable tune step"));
    // The ON-hours and programmable tune step items stay in the menu but are hidden and disabled.
    hours->setEnabled(false);
    hours->setVisible(false);
    showStep->setEnabled(false);
    showStep->setVisible(false);
    other->addSeparator();
    addItem(other, "MSETSTEP", QStringLiteral("Program receiver tune &step"));
    addItem(other, "MSETBFO", QStringLiteral("Set B&FO frequency"));
    addItem(other, "MRBFO", QStringLiteral("Read &BFO frequency"));
    addItem(other, "MSTOBFO", QStringLiteral("Store BF&O frequency"));
    other->addSeparator();
    addItem(other, "MSETOR", QStringLiteral("Set &option register"));
    addItem(other, "MSETPR", QStringLiteral("Set &preset register"));
    addItem(other, "MSETGR", QStringLiteral("Set &guard register"));
    other->addSeparator();
    addItem(other, "MFILLBUF", QStringLiteral("&Fill TU8000 scan buffer"));
    addItem(other, "MADVSCPTR", QStringLiteral("&Advance scan buffer pointer"));
    addItem(other, "MRSTSCBP", QStringLiteral("&Reset scan buffer pointer"));
    addItem(other, "MEXITCHAN", QStringLiteral("E&xit Chan/Scan modes"));
    other->addSeparator();
    addItem(other, "MTESTAUTO", QStringLiteral("Self test (auto)"));
    addItem(other, "MTESTMAN", QStringLiteral("Self test (manual)"));
    addItem(other, "MTESTFMAUTO", QStringLiteral("Self test from... (auto)"));
    addItem(other, "MTESTFMMAN", QStringLiteral("Self test f&rom... (manual)"));
    other->addSeparator();
    addItem(other, "MTSTALRM", QStringLiteral("Test &alarm"));
    addItem(other, "MSTPALRM", QStringLiteral("Stop a&larm"));
    addItem(other, "MSNDALRM", QStringLiteral("Send ala&rm"));
    other->addSeparator();
    addItem(other, "MSWANTOFF", QStringLiteral("Switch &antenna OFF"));
    addItem(other, "MRELPRIO", QStringLiteral("Release &priority"));
    addItem(other, "MSCANW", QStringLiteral("Band scan window"));
    // The beeper item is created hidden.
    addItem(other, "MSETBEEP", QStringLiteral("Adjust beeper sound level"))->setVisible(false);

    QMenu* help = addMenu(nullptr, "MHelp", QStringLiteral("&Help"));
    addItem(help, "MMAN", QStringLiteral("&Manual"));
    addItem(help, "MGNULIC", QStringLiteral("&GNU License"));
    addItem(help, "MABOUT", QStringLiteral("&About"));
}
