#pragma once
// ScanPlot: the band scan's chart. Signal level (0..20) over frequency (MHz) as a green
// stepped line 2 pixels wide: each level is held until the next frequency.
//
// The chart stays quick on long scans. A series of Qt Charts recomputes its whole
// geometry whenever a point is added, so points are not given to it one by one:
// Append() only adds them to a pending list (constant time), and the pending points
// reach the chart at a bounded rate (Flush). The line is kept in series of at most
// ChunkPoints points each; a flush changes only the last of them, so its cost does not
// grow with the scan, and no flush copies the whole line. The pause between two flushes
// is at least MinFlushInterval and at least FlushBudget times what the last flush and
// the repaint after it cost, so drawing never takes more than a small share of the
// scan's time however long the line grows.
//
// The frequency marks carry three decimals, and more where their interval is narrower
// than 1 kHz, so that no two marks read the same.

#include <QChartView>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <optional>
#include <vector>

#include "ScanSetup.h"

class QLineSeries;
class QValueAxis;

class TScanChart : public QChartView {
    Q_OBJECT
  public:
    static constexpr int ChunkPoints = 4096;
    static constexpr int MinFlushInterval = 100;  // ms
    static constexpr int FlushBudget = 50;

    explicit TScanChart(QWidget* parent = nullptr);

    // Adds one scan point (two line points: the step to it and the point itself).
    void Append(const ScanPoint& point);
    // Shows these points in place of all others, at once.
    void Reset(const std::vector<ScanPoint>& points);
    // Gives the pending points to the chart now.
    void Flush();

    // The frequency axis: a fixed range, or one that fits the points (nothing to fit:
    // the range stays).
    void SetFixedRange(double minMHz, double maxMHz);
    void FitRange(const std::vector<ScanPoint>& points);

    QValueAxis* FrequencyAxis() const { return axisX_; }
    QValueAxis* LevelAxis() const { return axisY_; }
    // The line points the chart holds (pending ones not counted) and the series they
    // are kept in; the first series is named "SignalLevel".
    qsizetype ShownLinePoints() const;
    qsizetype PendingLinePoints() const { return pending_.size(); }
    const std::vector<QLineSeries*>& Series() const { return series_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeTicks(double minMHz, double maxMHz);
    QLineSeries* addSeries();
    void removeAllSeries();

    QChart* chart_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    std::vector<QLineSeries*> series_;  // every series but the last is full and never touched again
    QList<QPointF> open_;               // the points of the last series
    QList<QPointF> pending_;
    std::optional<double> lastLevel_;
    QElapsedTimer sinceFlush_;
    qint64 interval_ = MinFlushInterval;
    qint64 lastFlushNs_ = 0;
    bool paintAfterFlush_ = false;
};
