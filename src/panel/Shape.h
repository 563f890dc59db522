#pragma once
// TShape: a lamp (circle) or a meter bar (rectangle) of the panel. A lamp is lit or
// dim by its brush colour; an invalid brush colour is the widget's default colour
// (clDefault), the look of the panel with the radio off.

#include <QColor>
#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Circle, Rectangle };

    explicit TShape(Kind kind, QWidget* parent = nullptr);

    Kind ShapeKind() const { return kind_; }
    QColor BrushColor() const { return brush_; }
    QColor PenColor() const { return pen_; }
    void SetBrushColor(const QColor& color);
    void SetPenColor(const QColor& color);

  signals:
    void released(QObject* sender, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Kind kind_;
    QColor brush_;
    QColor pen_;
};
