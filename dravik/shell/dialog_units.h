#pragma once
// Dialog layouts are given in dialog units of an 8-point dialog font; these
// are the pixels they stand for, so windows match the sizes of their pictures.

#include <QRect>

namespace orlamo {

constexpr int DialogUnitsX(int x) { return x * 6 / 4; }
constexpr int DialogUnitsY(int y) { return y * 13 / 8; }

inline QRect DialogRect(int x, int y, int width, int height) {
  return QRect(DialogUnitsX(x), DialogUnitsY(y), DialogUnitsX(width), DialogUnitsY(height));
}

}  // namespace orlamo
