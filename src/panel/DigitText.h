#pragma once
// TDigitText: one place of a frequency display (TStaticText with a Tag). It holds one
// character as its caption and draws it as a seven-segment LED figure in its font
// colour, with the unlit segments faintly visible as on a real display. Characters
// that have no segment figure are drawn with the font. The figure's height is the
// font's pixel size (limited to the place's height), so font magnification enlarges
// the digits like any other text. The decimal point, shown in a place of its own, is
// a lit square about a segment thick at the foot of the place, wholly inside it.

#include <QColor>
#include <QLabel>

class TDigitText : public QLabel {
    Q_OBJECT
  public:
    explicit TDigitText(QWidget* parent = nullptr);

    // The digit weight for tuning by click and wheel (−1 the point, −10 the 10 Hz digit).
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);

    // The segments of a character as a bit set (bit 0 = a, top, ... bit 6 = g,
    // middle; bit 7 = the decimal point); -1 when the character has no figure.
    static int Segments(QChar c);

  signals:
    void released(QObject* sender, Qt::MouseButton button);
    // A turn of the wheel over the place; a handler that acts sets *handled.
    void wheelTurned(QObject* sender, int angleDelta, bool* handled);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    int tag_ = 0;
    QColor fontColor_{255, 255, 0};
};
