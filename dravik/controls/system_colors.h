#pragma once
// The classic system colours the skinned controls are specified in, each read
// from the application palette role that plays the same part.

#include <QColor>

namespace orlamo {

enum class SysColor {
  kBtnFace,
  kBtnText,
  kBtnHighlight,
  kBtnShadow,
  k3dDkShadow,
  kHighlight,
  kHighlightText,
  kMenu,
  kMenuText,
  kGrayText,
  kInfoText,
};

QColor SystemColor(SysColor color);

}  // namespace orlamo
