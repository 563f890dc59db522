#pragma once
// TFSCAN (FSCAN): the band-scan window. It shows a BandScan (fields, lists, keys, the
// chart) and passes the user's clicks and edits on to it; it holds no scan logic.
// 803 x 441 pixels, not scaled by the font magnification, centred on the screen the
// first time it is shown. The window manager's close only hides it (and stops a
// running scan); once built (by the first opening) the window lives as long as the
// program, and its points with it.

#include <QComboBox>
#include <QWidget>

#include "BandScan.h"
#include "JButton.h"
#include "LabeledIntegerEdit.h"
#include "ScanChart.h"

class TFSCAN : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DesignWidth = 803;
    static constexpr int DesignHeight = 441;
    static constexpr int ChartHeight = 336;

    explicit TFSCAN(BandScan& scan, QWidget* parent = nullptr);

    // The main window's "Band scan window": shows the window (not modal).
    void MSCANWClick();

    BandScan& Scan() { return scan_; }

    TScanChart* ScanPlot;
    TJLabeledIntegerEdit *IEFSTART, *IEFSTOP, *IEFSTEP;
    QComboBox *CBMODE, *CBBANDW, *CBSPKR;
    TJButton *BSTARTScaN, *BSTOPSCAN, *BCLEARSCAN, *BSAVESCAN, *BLOADCSV, *BCLOSEW;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // FormCreate: the lists' entries.
    void FormCreate();
    TJButton* makeKey(const char* name, const QString& caption, QColor colour, int column);
    QComboBox* makeList(const char* name, const QString& caption, int column);
    void showSetup();
    void showRange();

    BandScan& scan_;
    bool placed_ = false;
};
