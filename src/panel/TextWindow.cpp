#include "TextWindow.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr QSize Design(680, 360);
constexpr int ButtonH = 35;
constexpr int MemoFontHeight = 14;

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

TTextWindow::TTextWindow(QWidget* owner, const char* name, const QString& caption, const char* memoName,
                         const QString& file, std::function<int()> magnification)
    : TSmallWindow(owner, name, caption, Design, std::move(magnification)), file_(file) {
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QString::fromLatin1(memoName));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    Memo->setPlainText(readText(file));
    addControl(Memo, QRect(0, 0, Design.width(), Design.height() - ButtonH));
    followSizingRule(Memo, MemoFontHeight);
    setTabStops();

    BOK = new QPushButton(QStringLiteral("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    addControl(BOK, QRect(0, Design.height() - ButtonH, Design.width(), ButtonH));
    connect(BOK, &QPushButton::clicked, this, &TTextWindow::BOKClick);
}

void TTextWindow::setTabStops() {
    // Tabs of the text line up at every eighth character.
    Memo->setTabStopDistance(8 * Memo->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

void TTextWindow::FormShow(int magnification) {
    TSmallWindow::FormShow(magnification);
    setTabStops();
}
