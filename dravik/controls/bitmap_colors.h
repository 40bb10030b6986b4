#pragma once
// Colour mappings applied to skin pictures: the classic grey shades replaced
// by the current system colours.

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>

namespace orlamo {

// Path of a bitmap resource of the program: a PNG named by its number.
QString BitmapResourcePath(int resourceId);

// RGB(128,128,128), RGB(192,192,192) and RGB(223,223,223) become the 3-D
// shadow, face and light colours; every other pixel is kept. The result is
// opaque RGB32 with transparent pixels laid over the face colour.
QImage MapTo3DColors(const QImage &picture);

// A menu item bitmap for a normal item: black, RGB(128,128,128),
// RGB(192,192,192) and white become button text, button shadow, `grey` and
// button highlight.
QImage RecolorMenuBitmap(const QImage &picture, const QColor &grey);

// A monochrome copy: white pixels take `background`, all others `foreground`.
QImage MonochromeCopy(const QImage &picture, const QColor &foreground,
                      const QColor &background);

// Replaces the 4-connected region of `surface` coloured pixels that holds
// `seed` with fill(x, y). Does nothing when the seed has another colour.
void FloodFill(QImage &image, QPoint seed, QRgb surface,
               const std::function<QRgb(int x, int y)> &fill);

}  // namespace orlamo
