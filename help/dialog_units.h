#pragma once
// Dialog-unit geometry in pixels: x DLU x 6 / 4, y DLU x 13 / 8, so the
// windows keep the proportions of their background pictures.

#include <QRect>
#include <QSize>

namespace orlamo::help {

constexpr int DluToPixelsX(int x) { return x * 6 / 4; }
constexpr int DluToPixelsY(int y) { return y * 13 / 8; }

constexpr QSize DialogSize(int width, int height) { return {DluToPixelsX(width), DluToPixelsY(height)}; }

constexpr QRect DialogRect(int x, int y, int width, int height) {
  return {DluToPixelsX(x), DluToPixelsY(y), DluToPixelsX(width), DluToPixelsY(height)};
}

}  // namespace orlamo::help
