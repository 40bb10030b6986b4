/*
 * Turns a QMenu's visible actions into BmpMenuItem records that the tool bar lays out and draws,
 * and works out an item's state flags and mnemonic.
 */
#include "dravik/controls/bmp_menu_item.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include "dravik/controls/bmp_menu_owner.h"

namespace orlamo {

namespace {

// The size an icon without a listed size is drawn at.
constexpr int kDefaultBitmapSide = 16;

}  // namespace

unsigned BmpMenuItem::StateFlags() const {
  unsigned flags = 0;
  if (grayed) flags |= kMenuFlagGrayed;
  if (checked) flags |= kMenuFlagChecked;
  return flags;
}

QChar BmpMenuItem::Mnemonic() const {
  // Stopping at size minus one ignores a trailing "&", and "&&" is skipped as a literal ampersand;
  // "Save && &Quit" gives 'Q'.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1].toUpper();
    ++i;
  }
  return QChar();
}

std::vector<BmpMenuItem> ReadMenuItems(const QMenu &menu) {
  std::vector<BmpMenuItem> items;
  for (QAction *action : menu.actions()) {
    // Hidden actions are dropped, so an item's index in this list can differ from its action's
    // index in the menu.
    if (!action->isVisible()) continue;
    BmpMenuItem item;
    item.separator = action->isSeparator();
    item.text = item.separator ? QString() : action->text();
    // toInt gives 0 for empty or non-numeric data, so every such action carries id 0.
    item.id = action->data().toInt();
    item.grayed = !action->isEnabled();
    item.checked = action->isCheckable() && action->isChecked();
    item.submenu = action->menu();
    const QIcon icon = action->icon();
    if (!icon.isNull()) {
      const QList<QSize> sizes = icon.availableSizes();
      const QSize size =
          sizes.isEmpty() ? QSize(kDefaultBitmapSide, kDefaultBitmapSide) : sizes.first();
      item.uncheckedBitmap = icon.pixmap(size, 1.0, QIcon::Normal, QIcon::Off);
      item.checkedBitmap = icon.pixmap(size, 1.0, QIcon::Normal, QIcon::On);
    }
    items.push_back(item);
  }
  return items;
}

}  // namespace orlamo
