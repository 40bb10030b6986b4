/*
 * Cuts two picture files into the six tree images, three from each, with black as transparent; an
 * unreadable or undersized file gives no images at all, never a partial set.
 */
#include "help/tree_images.h"

#include <QBitmap>

namespace orlamo::help {
namespace {

constexpr int kImagesPerStrip = 3;

bool AppendStrip(const QString &path, std::vector<QPixmap> &images) {
  const QPixmap strip(path);
  if (strip.width() < kImagesPerStrip * kTreeImageSize || strip.height() < kTreeImageSize) return false;
  for (int i = 0; i < kImagesPerStrip; ++i) {
    // Image i is the square at x = i * 16, so the three images start at 0, 16 and 32.
    QPixmap image = strip.copy(i * kTreeImageSize, 0, kTreeImageSize, kTreeImageSize);
    image.setMask(image.createMaskFromColor(Qt::black));
    images.push_back(image);
  }
  return true;
}

}  // namespace

std::optional<std::vector<QPixmap>> LoadTreeImages(const QString &firstStrip, const QString &secondStrip) {
  std::vector<QPixmap> images;
  if (!AppendStrip(firstStrip, images) || !AppendStrip(secondStrip, images)) return std::nullopt;
  return images;
}

}  // namespace orlamo::help
