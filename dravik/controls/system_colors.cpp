/*
 * Maps each classic system colour name to a role of the application's palette. The palette is read
 * again on every call, so a palette change shows from the next call on.
 */
#include "dravik/controls/system_colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace orlamo {

QColor SystemColor(SysColor color) {
  const QPalette palette = QGuiApplication::palette();
  switch (color) {
    case SysColor::kBtnFace: return palette.color(QPalette::Button);
    case SysColor::kBtnText: return palette.color(QPalette::ButtonText);
    case SysColor::kBtnHighlight: return palette.color(QPalette::Light);
    case SysColor::kBtnShadow: return palette.color(QPalette::Dark);
    case SysColor::k3dDkShadow: return palette.color(QPalette::Shadow);
    case SysColor::kHighlight: return palette.color(QPalette::Highlight);
    case SysColor::kHighlightText: return palette.color(QPalette::HighlightedText);
    case SysColor::kMenu: return palette.color(QPalette::Window);
    case SysColor::kMenuText: return palette.color(QPalette::WindowText);
    // Grey text reads window text from the Disabled group; every other case uses the palette's
    // current group.
    case SysColor::kGrayText: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case SysColor::kInfoText: return palette.color(QPalette::ToolTipText);
  }
  // Reached only for a value outside the enumerators, such as one cast from an int; it falls back
  // to window text.
  return palette.color(QPalette::WindowText);
}

}  // namespace orlamo
