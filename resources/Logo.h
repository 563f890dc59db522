#pragma once
// The program's logo: a mast with its waves on a dark blue plate. The about box shows
// it; the build draws the desktop icons from it.

#include <QImage>

// The logo drawn on a transparent square of size x size pixels, the plate nearly
// filling it.
QImage LogoImage(int size);
// The logo as the about box shows it: 100 x 98 pixels.
QImage AboutLogoImage();
