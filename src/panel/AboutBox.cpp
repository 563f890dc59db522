#include "AboutBox.h"

#include <QLabel>
#include <QPushButton>

#include "Logo.h"

namespace {

constexpr QSize Design(380, 262);

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int fontHeight, bool bold,
                  bool italic) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(fontHeight);
    f.setBold(bold);
    f.setItalic(italic);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString TFAbout::AboutText(const QString& versionText) {
    //% "Copyright (C) 2026 the Ravolent developers, GNU GPL version 3 or later."
    return versionText + QLatin1Char('\n') + qtTrId("skanti.copyrightst");
}

TFAbout::TFAbout(QWidget* owner, const QString& versionText)
    : TSmallWindow(owner, "FAbout", QStringLiteral("About Ravolent"), Design, nullptr) {
    setWindowFlag(Qt::Dialog);
    setFixedSize(Design);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(QPixmap::fromImage(AboutLogoImage()));
    logo->setScaledContents(true);
    addControl(logo, QRect(8, 8, 50, 49));

    // The rows from the top, each as high as its text needs in the common sans fonts,
    // with a few pixels between them.
    QLabel* name = makeLabel(this, "LNAME", QStringLiteral("Ravolent"), 37, true, false);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addControl(name, QRect(70, 6, 300, 53));
    addControl(makeLabel(this, "LDESC",
                         QStringLiteral("A program to control the\nSkanti TRP8000 series transceivers"), 18,
                         true, false),
               QRect(8, 64, 364, 52));
    // The version and the copyright line, which takes two lines.
    LVERSION = makeLabel(this, "LVERSION", AboutText(versionText), 13, true, false);
    addControl(LVERSION, QRect(8, 121, 364, 56));
    addControl(makeLabel(this, "LTRASLATOR", QStringLiteral("English texts by the Ravolent developers"), 12,
                         false, true),
               QRect(8, 181, 364, 18));
    addControl(makeLabel(this, "LDISCLAIMER",
                         QStringLiteral("This program comes with ABSOLUTELY NO WARRANTY."), 11, false, true),
               QRect(8, 203, 364, 18));

    BOK = new QPushButton(QStringLiteral("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    addControl(BOK, QRect(0, Design.height() - 34, Design.width(), 34));
    connect(BOK, &QPushButton::clicked, this, &TFAbout::BOKClick);
}

void TFAbout::MABOUTClick() {
    ShowInFront();
}

void TFAbout::FormShow(int) {
    // Centred over the main window, at the size of the window definition.
    if (const QWidget* main = parentWidget()) {
        const QRect over = main->frameGeometry();
        move(over.left() + (over.width() - width()) / 2, over.top() + (over.height() - height()) / 2);
    }
}
