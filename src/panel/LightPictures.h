#pragma once
// The six pictures of the key lights in the chosen colour: the light of a key out
// and lit, and the VOLUME arrows up and down, out and lit. Loaded from the
// installation's picture folder as ImgDir + prefix + colour + ".bmp"; the colour of
// a picture's bottom-left pixel is its transparent colour (the key face shows there).

#include <QPixmap>
#include <QString>

struct LightPictures {
    QPixmap LedOnPic;         // "on-"
    QPixmap LedOffPic;        // "off-"
    QPixmap ArrowUpOffPic;    // "arrow-up-off-"
    QPixmap ArrowUpOnPic;     // "arrow-up-on-"
    QPixmap ArrowDownOffPic;  // "arrow-down-off-"
    QPixmap ArrowDownOnPic;   // "arrow-down-on-"

    // Loads all six for a colour name; a file that cannot be read leaves its picture
    // empty (the installation check has made sure they exist).
    void Load(const QString& imgDir, const QString& colour);

    static QPixmap LoadPicture(const QString& path);
};
