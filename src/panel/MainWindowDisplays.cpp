// The main window's digit displays, meters, clock and message log.

#include <QTimer>

#include "DisplayFormat.h"
#include "MainWindow.h"

void TTRP::PutRXString(const QString& text) {
    const int k = trx_.KeyState;
    const int places = (k == ksOptionReg || k == ksPresetReg || k == ksGuardReg) ? 8 : 7;
    const QStringList shown = display::SplitIntoPlaces(text, places, display::RXPlaces);
    for (int i = 0; i < display::RXPlaces; ++i) RXDigits[i]->setText(shown.at(i));
}

void TTRP::PutTXString(const QString& text) {
    const QStringList shown = display::SplitIntoPlaces(text, display::TXPlaces, display::TXPlaces);
    for (int i = 0; i < display::TXPlaces; ++i) TXDigits[i]->setText(shown.at(i));
}

QString TTRP::GetRXString() const {
    QStringList places;
    for (const TDigitText* d : RXDigits) places << d->text();
    return display::JoinPlaces(places);
}

QString TTRP::GetTXString() const {
    QStringList places;
    for (const TDigitText* d : TXDigits) places << d->text();
    return display::JoinPlaces(places);
}

void TTRP::DispRXf(bool showNow) {
    PutRXString(display::RXText(trx_.CurState, trx_.Step10Display));
    if (showNow) ops_.RunGUI();
}

void TTRP::DispTXf(bool showNow) {
    PutTXString(display::TXText(trx_.CurState));
    if (showNow) ops_.RunGUI();
}

QString TTRP::FormatBFOFreq(const QString& reply) {
    return display::FormatBFOFreq(reply);
}

void TTRP::SetSmeter(int n) {
    const int level = display::ClampMeterLevel(n);
    for (int i = 1; i <= 20; ++i) SMShapes[i]->setVisible(i <= level);
}

void TTRP::SetPmeter(int n) {
    const int level = display::ClampMeterLevel(n);
    for (int i = 1; i <= 20; ++i) PMShapes[i]->setVisible(i <= level);
}

void TTRP::SetMetersColor() {
    for (int i = 1; i <= 20; ++i) {
        for (TShape* bar : {SMShapes[i], PMShapes[i]}) {
            bar->SetBrushColor(LedLitColor);
            bar->SetPenColor(LedLitColor);
        }
    }
}

void TTRP::ShowStatusDisplay(bool on) {
    // The poll's timer is the operations' (FrontPanel::ShowStatusDisplay).
    for (QWidget* w : std::initializer_list<QWidget*>{SMGroupBox, PMGroupBox, LBSIG, LBPWR})
        w->setVisible(on);
}

// ---- The message log

int TTRP::AppendLogLines(const QString& text) {
    return MSG->AppendLines(text);
}

void TTRP::AddMessage(const QString& text) {
    MSG->AppendLines(text);
}

void TTRP::EnableLog() {
    MSG->setEnabled(true);
}

void TTRP::AppendToLogLine(int index, const QString& text) {
    MSG->AppendToLine(index, text);
}

QStringList TTRP::LogLines() const {
    return MSG->Lines();
}

void TTRP::MSGDblClick() {
    MSG->Clear();
}

// ---- Timers

void TTRP::SMTimer() {
    SetSmeter(ops_.SMeterLevel);
    SetPmeter(ops_.PMeterLevel);
    SMLabel->setText(display::SignalCaption(ops_.SMeterLevel));
    PMLabel->setText(display::PowerCaption(ops_.PMeterLevel));
    ops_.ReportStatusEvents();
    // Status reading went off without its menu handler (the poll's time-out unticks
    // it): once the events it collected are reported above, the rule stops the meters.
    ops_.UpdateTimers();
}

void TTRP::ClockTimer() {
    // The TX display shows the frequency or a time being typed, or the radio is off:
    // the rule stops the clock until the TX display shows the time again.
    if (!ops_.UpdateTimers().Clock) return;
    QDateTime now = Now();
    if (MenuItem(QStringLiteral("MUSEUTC"))->isChecked()) now = now.toUTC();
    PutTXString(display::ClockText(now.time()));
    if (ClockBlink) TXFreq1k->setText(QString(QChar(0x2294)));
    ClockBlink = !ClockBlink;
}
