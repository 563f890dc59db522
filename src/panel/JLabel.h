#pragma once
// TJLabel: a label that draws its text with up to two coloured shadow copies, one
// pixel right and down (ShadowColor) and one pixel left and up (ShadowColor2). The
// captions of the panel's keys are TJLabels.
//
// Colours follow the platform's conventions of this program: an invalid QColor is
// "no colour" (clNone). The label's own background Color is drawn only when it is a
// valid colour and the label is not transparent.

#include <QColor>
#include <QLabel>

enum class TLabelStyle { lsNone, lsRaised, lsRecessed, lsShadow, lsShadow2, lsCustom };

class TJCustomLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TJCustomLabel(QWidget* parent = nullptr);

    TLabelStyle LabelStyle() const { return style_; }
    QColor ShadowColor() const { return shadow_; }
    QColor ShadowColor2() const { return shadow2_; }

    // A new value for a colour makes the style lsCustom (the other colour stays).
    void SetShadowColor(const QColor& color);
    void SetShadowColor2(const QColor& color);
    // Sets both colours from the style's row (lsCustom keeps them).
    void SetLabelStyle(TLabelStyle style);

    // Background colour (invalid: none) and transparency.
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    // The text origin inside the label: left is 0; top by the vertical alignment
    // (top 0, centre (height - text height) / 2, bottom height - text height; may be
    // negative when the text is higher than the label).
    void CalcTextPos(int& top, int& left) const;

    // The system colours of a button's light and dark edges (clBtnHighlight, clBtnShadow).
    QColor BtnHighlight() const;
    QColor BtnShadow() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void applyStyleColours();

    TLabelStyle style_ = TLabelStyle::lsRaised;
    QColor shadow_;
    QColor shadow2_;
    QColor color_;
    bool transparent_ = true;
};

class TJLabel : public TJCustomLabel {
    Q_OBJECT
  public:
    using TJCustomLabel::TJCustomLabel;
};
