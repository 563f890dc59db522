#pragma once
// TJButton: a key of the panel. A bevelled face (raised, or lowered while pressed)
// with two parts filling the area inside the bevel: the picture `Image` (the key's
// light, drawn stretched with its proportions kept and transparently) and, above it,
// the caption `LCaption`, a TJLabel with centred text.
//
// Events. The key's own mouse events (on the bevel) emit pressed/released and, for a
// press and release on the key, clicked(key). The caption by default lowers the bevel
// on a press, raises it on release, and performs the key's click (clicked(key)) on a
// click or a double click. A window may give the parts handlers of their own:
//  - ForwardPartClicks(): a click on the caption or the picture emits clicked(part)
//    directly (the caption still moves the bevel; its double click still performs
//    the key's click);
//  - ForwardPartMouse(): presses and releases on the parts emit pressed(part) and
//    released(part) in place of moving the bevel (the window's handlers move it).

#include <QColor>
#include <QFrame>
#include <QPixmap>

#include "JLabel.h"

// The key's picture: shows a copy of a pixmap, scaled to fit with its proportions
// kept and centred; the pixmap's own transparency shows the key face through.
class TKeyPicture : public QWidget {
    Q_OBJECT
  public:
    explicit TKeyPicture(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
};

class TJButton : public QFrame {
    Q_OBJECT
  public:
    static constexpr int DefaultSize = 65;

    explicit TJButton(QWidget* parent = nullptr);

    TKeyPicture* Image() const { return image_; }
    TJLabel* LCaption() const { return caption_; }

    // The caption text shown on the key (LCaption's text).
    QString Caption() const { return caption_->text(); }
    void SetCaption(const QString& text) { caption_->setText(text); }

    // Face colour; an invalid colour is the default key face (clDefault).
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    bool BevelLowered() const { return lowered_; }
    void SetBevelLowered(bool lowered);

    // Tag as in the window definition (the digit keys hold their character code).
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    void ForwardPartClicks(bool on) { forwardClicks_ = on; }
    void ForwardPartMouse(bool on) { forwardMouse_ = on; }

    // Performs the key's click: emits clicked(this).
    void Click();

  signals:
    void clicked(QObject* sender);
    void pressed(QObject* sender, Qt::MouseButton button);
    void released(QObject* sender, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeParts();

    TKeyPicture* image_;
    TJLabel* caption_;
    QColor color_;
    int bevelWidth_ = 4;
    bool lowered_ = false;
    int tag_ = 0;
    bool forwardClicks_ = false;
    bool forwardMouse_ = false;
    QObject* doubleClicked_ = nullptr;
};
