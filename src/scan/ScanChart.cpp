#include "ScanChart.h"

#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

const QColor LineColour(0, 160, 0);

// Room for one frequency mark ("14.025") between two ticks, in pixels.
constexpr int MarkWidth = 60;
// What the axes and margins leave of the view's width for the plot.
constexpr int AxesWidth = 80;
// Far below a hertz: a range of a loaded file's points a few nanohertz wide.
constexpr int MaxMarkDecimals = 12;

// A tick interval of 1, 2 or 5 times a power of ten giving at most `intervals` intervals.
double niceInterval(double range, int intervals) {
    if (!(range > 0)) return 1;
    const double raw = range / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10 * power;
}

// The decimals a mark needs so that marks one interval apart never read the same: three
// (1 kHz) at the least, one more for each tenfold narrower interval.
int markDecimals(double interval) {
    const int needed = static_cast<int>(std::ceil(-std::log10(interval) - 1e-9));
    return std::clamp(needed, 3, MaxMarkDecimals);
}

}  // namespace

// The view owns the chart it is made with (one made by the view's default constructor
// and then replaced would be left to us to delete).
TScanChart::TScanChart(QWidget* parent) : QChartView(new QChart, parent), chart_(chart()) {
    setObjectName(QStringLiteral("ScanPlot"));
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 8, 4));
    axisX_ = new QValueAxis(chart_);
    axisX_->setTitleText(QStringLiteral("f, MHz"));
    axisY_ = new QValueAxis(chart_);
    axisY_->setTitleText(QStringLiteral("Level"));
    axisY_->setRange(0, 20);
    axisY_->setTickCount(11);
    axisY_->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    SetFixedRange(0, 30);
    addSeries();
    sinceFlush_.start();
}

QLineSeries* TScanChart::addSeries() {
    auto* s = new QLineSeries(chart_);
    if (series_.empty()) s->setObjectName(QStringLiteral("SignalLevel"));
    s->setPen(QPen(LineColour, 2));
    chart_->addSeries(s);
    s->attachAxis(axisX_);
    s->attachAxis(axisY_);
    series_.push_back(s);
    return s;
}

void TScanChart::removeAllSeries() {
    for (QLineSeries* s : series_) {
        chart_->removeSeries(s);
        delete s;
    }
    series_.clear();
    open_.clear();
}

void TScanChart::Append(const ScanPoint& point) {
    if (lastLevel_) pending_.append(QPointF(point.MHz, *lastLevel_));
    pending_.append(QPointF(point.MHz, point.Level));
    lastLevel_ = point.Level;
    if (sinceFlush_.elapsed() >= interval_) Flush();
}

void TScanChart::Flush() {
    if (pending_.isEmpty()) return;
    QElapsedTimer cost;
    cost.start();
    qsizetype from = 0;
    while (from < pending_.size()) {
        if (open_.size() >= ChunkPoints) {
            // The full series is final; the next one goes on from its last point.
            series_.back()->replace(open_);
            const QPointF joint = open_.constLast();
            open_ = QList<QPointF>();
            open_.reserve(ChunkPoints);
            open_.append(joint);
            addSeries();
        }
        const qsizetype take = std::min(pending_.size() - from, ChunkPoints - open_.size());
        open_.append(pending_.mid(from, take));
        from += take;
    }
    series_.back()->replace(open_);
    pending_.clear();
    lastFlushNs_ = cost.nsecsElapsed();
    paintAfterFlush_ = true;
    // Until the repaint has been measured, the flush alone sets the pace.
    interval_ = std::max<qint64>(MinFlushInterval, FlushBudget * lastFlushNs_ / 1000000);
    sinceFlush_.restart();
}

void TScanChart::Reset(const std::vector<ScanPoint>& points) {
    removeAllSeries();
    addSeries();
    pending_.clear();
    lastLevel_.reset();
    pending_.reserve(static_cast<qsizetype>(points.size()) * 2);
    for (const ScanPoint& p : points) {
        if (lastLevel_) pending_.append(QPointF(p.MHz, *lastLevel_));
        pending_.append(QPointF(p.MHz, p.Level));
        lastLevel_ = p.Level;
    }
    if (pending_.isEmpty())
        series_.back()->clear();
    else
        Flush();
}

qsizetype TScanChart::ShownLinePoints() const {
    qsizetype n = 0;
    for (const QLineSeries* s : series_) n += s->count();
    // Each series after the first repeats the last point of the one before it.
    return n - static_cast<qsizetype>(series_.size() > 1 ? series_.size() - 1 : 0);
}

void TScanChart::SetFixedRange(double minMHz, double maxMHz) {
    placeTicks(minMHz, maxMHz);
}

void TScanChart::placeTicks(double minMHz, double maxMHz) {
    // Twenty intervals at the most, and no more than leave room for their marks.
    const int intervals = std::clamp((width() - AxesWidth) / MarkWidth, 2, 20);
    const double interval = niceInterval(maxMHz - minMHz, intervals);
    // The axis makes a mark for every tick from its anchor over its range as soon as
    // one of them changes: a narrow interval on the old wide range (or an anchor far
    // below a narrow range) would make tens of thousands. So the ticks are fixed while
    // the range and interval change, and anchored at the first tick of the range.
    axisX_->setTickType(QValueAxis::TicksFixed);
    axisX_->setRange(minMHz, maxMHz);
    axisX_->setTickAnchor(std::floor(minMHz / interval) * interval);
    axisX_->setTickInterval(interval);
    axisX_->setLabelFormat(QStringLiteral("%.") + QString::number(markDecimals(interval)) + QLatin1Char('f'));
    axisX_->setTickType(QValueAxis::TicksDynamic);
}

void TScanChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeTicks(axisX_->min(), axisX_->max());
}

void TScanChart::FitRange(const std::vector<ScanPoint>& points) {
    if (points.empty()) return;
    const auto [lo, hi] = std::minmax_element(
        points.begin(), points.end(), [](const ScanPoint& a, const ScanPoint& b) { return a.MHz < b.MHz; });
    double minMHz = lo->MHz;
    double maxMHz = hi->MHz;
    if (!(maxMHz > minMHz)) {
        minMHz -= 0.5;
        maxMHz += 0.5;
    }
    SetFixedRange(minMHz, maxMHz);
}

void TScanChart::paintEvent(QPaintEvent* event) {
    QElapsedTimer cost;
    cost.start();
    QChartView::paintEvent(event);
    if (paintAfterFlush_) {
        paintAfterFlush_ = false;
        interval_ =
            std::max<qint64>(MinFlushInterval, FlushBudget * (lastFlushNs_ + cost.nsecsElapsed()) / 1000000);
    }
}
