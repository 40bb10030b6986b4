#pragma once
// Saving one drawn picture, for the project's picture generators.

#include <QImage>
#include <QString>
#include <cstdio>

namespace orlamo {

// Writes dir/name as PNG; says on stderr which file could not be written.
inline bool SavePicture(const QImage &image, const QString &dir, const QString &name) {
  const QString path = dir + '/' + name;
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace orlamo
