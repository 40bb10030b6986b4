#pragma once
// The colours of the shaded bar, all derived from one base colour.

#include <QColor>

namespace orlamo {

struct ShadeColors {
  QColor base;
  QColor light1;
  QColor light2;
  QColor light3;
  QColor dark1;
  QColor dark2;
  QColor darkShadow;
  QColor middleShadow;
  QColor buttonShadow;
};

// Each channel gains 51 when the sum stays within 255, else it is kept.
QColor Lighten(const QColor &color);
// Each channel loses 51 when it is at least 51, else it is kept.
QColor Darken(const QColor &color);

ShadeColors ComputeShadeColors(const QColor &base, const QColor &darkShadow,
                               const QColor &buttonShadow);

}  // namespace orlamo
