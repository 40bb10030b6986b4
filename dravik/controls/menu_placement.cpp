/*
 * Computes window positions for menus and submenus so they stay on the desktop. Each function
 * tries preferred directions in a fixed order, using strict fit tests, and falls back when none
 * fits. Both first turn rectangles into exclusive edges; for example, a rectangle 100 wide at x 0
 * gets right edge 100.
 */
#include "dravik/controls/menu_placement.h"

#include <algorithm>

namespace orlamo {

namespace {

// Edges as the placement rules state them: right and bottom are the first
// pixel outside the rectangle.
struct Edges {
  int left;
  int top;
  int right;
  int bottom;
};

Edges EdgesOf(const QRect &r) {
  // QRect::right() is x + width - 1; adding the width instead gives the first pixel outside.
  return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

}  // namespace

QPoint PlaceMenu(QSize size, QPoint at, const QRect &desktop) {
  const Edges d = EdgesOf(desktop);
  const int w = size.width();
  const int h = size.height();
  // The comparisons are strict, so a menu whose far edge lands exactly on the desktop edge does
  // not fit. Example: desktop 800 wide, at.x 700, w 100 gives 800 < 800, which is false, so the
  // left side is tried.
  const bool fitsRight = at.x() + w < d.right;
  const bool fitsBelow = at.y() + h < d.bottom;
  const bool fitsLeft = at.x() - w > d.left;
  const bool fitsAbove = at.y() - h > d.top;
  if (fitsRight && fitsBelow) return at;
  if (fitsLeft && fitsBelow) return {at.x() - w, at.y()};
  if (fitsRight && fitsAbove) return {at.x(), at.y() - h};
  if (fitsLeft && fitsAbove) return {at.x() - w, at.y() - h};
  // When no corner fits, the point comes back unchanged and the menu may extend past the desktop.
  return at;
}

QPoint PlaceSubmenu(QSize size, const QRect &exclude, const QRect &desktop) {
  const Edges d = EdgesOf(desktop);
  const Edges e = EdgesOf(exclude);
  const int w = size.width();
  const int h = size.height();
  const bool rightFits = e.right + w < d.right;
  const bool leftFits = e.left - w > d.left;
  const bool downFits = e.top + h < d.bottom;
  // Up is measured from the parent's bottom because the up placements align the submenu's bottom
  // with the item's bottom.
  const bool upFits = e.bottom - h > d.top;
  if (rightFits && downFits) return {e.right, e.top};
  if (rightFits && upFits) return {e.right, e.bottom - h};
  if (leftFits && downFits) return {e.left - w, e.top};
  if (leftFits && upFits) return {e.left - w, e.bottom - h};
  // Fallback: aim left and up, then clamp onto the desktop. max() keeps the upper bound at least
  // the lower one, so a submenu wider than the desktop (800 wide, w 900) gets bounds 0..0 and is
  // pinned to the left edge.
  const int x = std::clamp(e.left - w, d.left, std::max(d.left, d.right - w));
  const int y = std::clamp(e.bottom - h, d.top, std::max(d.top, d.bottom - h));
  return {x, y};
}

}  // namespace orlamo
