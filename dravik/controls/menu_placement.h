#pragma once
// Where a menu window goes so that it stays on the desktop.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace orlamo {

// A menu opened at `at`: right and down when it fits, else left, else up,
// else left and up, else at `at`.
QPoint PlaceMenu(QSize size, QPoint at, const QRect &desktop);

// A submenu beside `exclude` (its parent item): right-down, right-up,
// left-down, left-up; when none fits, the last one moved onto the desktop.
QPoint PlaceSubmenu(QSize size, const QRect &exclude, const QRect &desktop);

}  // namespace orlamo
