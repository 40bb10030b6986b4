/*
 * Recolours skin and menu bitmaps to the current system colours. Each public routine first
 * flattens the picture onto an opaque RGB32 copy, then replaces exact colour matches pixel by
 * pixel. FloodFill instead works in place on a caller's image and gets its colour per pixel from a
 * callback, which lets the menu paint patterned squares.
 */
#include "dravik/controls/bitmap_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPainter>
#include <vector>

#include "dravik/controls/system_colors.h"

namespace orlamo {

namespace {

// Opaque copy with transparent parts showing `under`.
QImage Flatten(const QImage &picture, const QColor &under) {
  // RGB32 lets SwapColors and MonochromeCopy treat each scan line as an array of QRgb values.
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(under);
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  return flat;
}

// One exact-match rule; from is compared with the alpha byte forced to 0xff, so it must be an
// opaque qRgb value to ever match.
struct ColorSwap {
  QRgb from;
  QRgb to;
};

void SwapColors(QImage &image, const std::vector<ColorSwap> &swaps) {
  for (int y = 0; y < image.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // OR-ing in 0xff000000 makes the comparison ignore whatever the top byte of the pixel holds.
      const QRgb pixel = line[x] | 0xff000000u;
      for (const ColorSwap &swap : swaps) {
        // The first matching rule wins and the pixel is not checked again, so a pixel whose new
        // colour equals a later rule's from colour is not changed a second time.
        if (pixel == swap.from) {
          line[x] = swap.to;
          break;
        }
      }
    }
  }
}

}  // namespace

QString BitmapResourcePath(int resourceId) {
  return QStringLiteral(":/bitmaps/%1.png").arg(resourceId);
}

QImage MapTo3DColors(const QImage &picture) {
  // Transparent parts take the face colour before swapping, so they end up the same colour as the
  // grey 192 pixels.
  QImage image = Flatten(picture, SystemColor(SysColor::kBtnFace));
  SwapColors(image, {{qRgb(128, 128, 128), SystemColor(SysColor::kBtnShadow).rgb()},
                     {qRgb(192, 192, 192), SystemColor(SysColor::kBtnFace).rgb()},
                     {qRgb(223, 223, 223), QGuiApplication::palette().color(QPalette::Midlight).rgb()}});
  return image;
}

QImage RecolorMenuBitmap(const QImage &picture, const QColor &grey) {
  // Flattened over grey 192, which the third rule then turns into grey, so transparent parts take
  // that colour too.
  QImage image = Flatten(picture, QColor(192, 192, 192));
  SwapColors(image, {{qRgb(0, 0, 0), SystemColor(SysColor::kBtnText).rgb()},
                     {qRgb(128, 128, 128), SystemColor(SysColor::kBtnShadow).rgb()},
                     {qRgb(192, 192, 192), grey.rgb()},
                     {qRgb(255, 255, 255), SystemColor(SysColor::kBtnHighlight).rgb()}});
  return image;
}

QImage MonochromeCopy(const QImage &picture, const QColor &foreground,
                      const QColor &background) {
  QImage image = Flatten(picture, Qt::white);
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < image.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Transparent pixels became white in Flatten and so take background; every other colour,
      // even a near-white one, takes foreground.
      line[x] = (line[x] | 0xff000000u) == white ? background.rgb() : foreground.rgb();
    }
  }
  return image;
}

void FloodFill(QImage &image, QPoint seed, QRgb surface,
               const std::function<QRgb(int x, int y)> &fill) {
  // A seed outside the image or on another colour leaves the image untouched.
  if (!image.rect().contains(seed)) return;
  surface |= 0xff000000u;
  if ((image.pixel(seed) | 0xff000000u) != surface) return;
  // Pixels are marked when pushed, so no pixel is filled twice even when the
  // fill colour equals the surface colour.
  std::vector<bool> seen(static_cast<size_t>(image.width()) * image.height());
  // Row-major index into seen; the size_t cast keeps width times height from being computed in
  // int.
  auto index = [&](QPoint p) { return static_cast<size_t>(p.y()) * image.width() + p.x(); };
  std::vector<QPoint> pending{seed};
  seen[index(seed)] = true;
  while (!pending.empty()) {
    // Depth-first with an explicit stack, so the region's size is bounded by memory rather than
    // call depth.
    const QPoint p = pending.back();
    pending.pop_back();
    image.setPixel(p, fill(p.x(), p.y()));
    for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint next = p + step;
      if (!image.rect().contains(next) || seen[index(next)]) continue;
      if ((image.pixel(next) | 0xff000000u) != surface) continue;
      seen[index(next)] = true;
      pending.push_back(next);
    }
  }
}

}  // namespace orlamo
