/*
 * Derives the shaded-bar palette. Light and dark shades step each RGB channel of the base colour
 * up or down by 51. The middle shadow is the integer halfway point between the two shadow colours.
 */
#include "dravik/controls/shade_colors.h"

namespace orlamo {

namespace {

constexpr int kShadeStep = 51;

int LightenChannel(int value) {
  // A channel too close to 255 is kept rather than clipped: 204 becomes 255, but 210 stays 210.
  return value + kShadeStep <= 255 ? value + kShadeStep : value;
}

int DarkenChannel(int value) {
  // 51 becomes 0; 50 stays 50.
  return value >= kShadeStep ? value - kShadeStep : value;
}

// Integer halfway point, truncated toward button: dark 0 and button 128 give 64; dark 64 and
// button 129 give 129 + (-65 / 2) = 97.
int MeanChannel(int dark, int button) { return button + (dark - button) / 2; }

}  // namespace

QColor Lighten(const QColor &color) {
  return QColor(LightenChannel(color.red()), LightenChannel(color.green()),
                LightenChannel(color.blue()));
}

QColor Darken(const QColor &color) {
  return QColor(DarkenChannel(color.red()), DarkenChannel(color.green()),
                DarkenChannel(color.blue()));
}

ShadeColors ComputeShadeColors(const QColor &base, const QColor &darkShadow,
                               const QColor &buttonShadow) {
  ShadeColors c;
  c.base = base;
  // Each lighter shade builds on the previous one, so a skipped channel stays skipped: 160 gives
  // 211, then 211 and 211.
  c.light1 = Lighten(base);
  c.light2 = Lighten(c.light1);
  c.light3 = Lighten(c.light2);
  c.dark1 = Darken(base);
  c.dark2 = Darken(c.dark1);
  c.darkShadow = darkShadow;
  c.buttonShadow = buttonShadow;
  c.middleShadow = QColor(MeanChannel(darkShadow.red(), buttonShadow.red()),
                          MeanChannel(darkShadow.green(), buttonShadow.green()),
                          MeanChannel(darkShadow.blue(), buttonShadow.blue()));
  return c;
}

}  // namespace orlamo
