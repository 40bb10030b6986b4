#pragma once
// One entry of a Qt menu as the bitmap menu shows it.

#include <QPixmap>
#include <QString>
#include <vector>

class QMenu;

namespace orlamo {

struct BmpMenuItem {
  QString text;  // with its "&" mnemonic marker
  int id = 0;    // the action's data as an int
  bool separator = false;
  bool grayed = false;
  bool checked = false;
  QMenu *submenu = nullptr;
  QPixmap checkedBitmap;
  QPixmap uncheckedBitmap;

  unsigned StateFlags() const;
  // The character after the first single "&", upper-cased; null when none.
  QChar Mnemonic() const;
};

// The actions of `menu` in order. An action's icon gives both bitmaps, at
// its first available size (the Off state unchecked, the On state checked).
std::vector<BmpMenuItem> ReadMenuItems(const QMenu &menu);

}  // namespace orlamo
