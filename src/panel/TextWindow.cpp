/*
 * Builds the text window: a read-only, unwrapped, fixed-pitch text control above an OK button as
 * wide as the window, both placed on the 680 by 360 design grid that the small window scales. The
 * file's text is read once, in the constructor. With Width::LongestLine, the design width grows to
 * fit the widest line, with tabs measured to their stops. Tab stops are set when the window is
 * built and again on each showing, so that they follow the font the control has at that moment.
 */
#include "TextWindow.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QtMath>

namespace {

constexpr QSize Design(680, 360);
constexpr int ButtonH = 35;
constexpr int MemoFontHeight = 14;

// A file that cannot be opened gives an empty string, so the window shows nothing. The bytes are
// decoded as UTF-8.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

TTextWindow::TTextWindow(QWidget* owner, const char* name, const QString& caption, const char* memoName,
                         const QString& file, std::function<int()> magnification, Width width)
    : TSmallWindow(owner, name, caption, Design, std::move(magnification)), file_(file) {
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QString::fromLatin1(memoName));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    Memo->setPlainText(readText(file));
    followSizingRule(Memo, MemoFontHeight);
    // This must run before widthForLongestLine, which reads the tab distance set here.
    setTabStops();
    // The width never drops below the design 680. For example, a longest line needing 910 pixels
    // makes the design width 910.
    if (width == Width::LongestLine) setDesignWidth(std::max(Design.width(), widthForLongestLine()));
    const int designWidth = DesignSize().width();
    // The text fills the design height minus the button row, 360 - 35 = 325.
    addControl(Memo, QRect(0, 0, designWidth, Design.height() - ButtonH));

    BOK = new QPushButton(QStringLiteral("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    addControl(BOK, QRect(0, Design.height() - ButtonH, designWidth, ButtonH));
    connect(BOK, &QPushButton::clicked, this, &TTextWindow::BOKClick);
}

void TTextWindow::setTabStops() {
    // Tabs of the text line up at every eighth character.
    Memo->setTabStopDistance(8 * Memo->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

int TTextWindow::widthForLongestLine() const {
    const QFontMetrics metrics(Memo->font());
    const int tab = qRound(Memo->tabStopDistance());
    int longest = 0;
    for (const QString& line : Memo->toPlainText().split(QLatin1Char('\n'))) {
        // The advance of each piece between tabs, each tab to its next stop.
        int x = 0;
        const QStringList pieces = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            x += metrics.horizontalAdvance(pieces.at(i));
            // A tab moves x to the next multiple of tab, even when x is already on a stop. With
            // tab 64, x = 70 gives (1 + 1) * 64 = 128, and x = 64 also gives 128. The tab > 0
            // guard avoids dividing by zero.
            if (i + 1 < pieces.size() && tab > 0) x = (x / tab + 1) * tab;
        }
        longest = std::max(longest, x);
    }
    // Around the text: the document's margins, the frame, the vertical scroll bar and
    // the cursor's pixel at the end of a line.
    const int margins = 2 * qCeil(Memo->document()->documentMargin()) + 2 * Memo->frameWidth();
    return longest + margins + Memo->verticalScrollBar()->sizeHint().width() + 1;
}

void TTextWindow::FormShow(int magnification) {
    TSmallWindow::FormShow(magnification);
    setTabStops();
}
