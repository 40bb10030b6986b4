#pragma once
// What the owner of a bitmap menu hears from it, in the order it happens.

#include <QChar>

class QMenu;
class QWidget;

namespace orlamo {

// State flags of a menu-select notification.
inline constexpr unsigned kMenuFlagGrayed = 0x0001;
inline constexpr unsigned kMenuFlagChecked = 0x0008;
inline constexpr unsigned kMenuFlagPopup = 0x0010;

// The owner's answer to a character that matches no item.
struct MenuCharAnswer {
  enum class Kind { kIgnore, kClose, kExecute };
  Kind kind = Kind::kIgnore;
  int command = 0;  // for kExecute
};

class BmpMenuOwner {
 public:
  virtual ~BmpMenuOwner() = default;

  // The window the menu belongs to; a menu without one is not shown.
  virtual QWidget *OwnerWindow() const = 0;

  // Before the menu window is made: top-level menu, submenu.
  virtual void OnInitMenu(QMenu *menu) = 0;
  virtual void OnInitMenuPopup(QMenu *menu) = 0;
  // After the window is shown.
  virtual void OnEnterMenuLoop(QMenu *menu, QWidget *menuWindow) = 0;
  // The hot item became another one: its command id (the index for an item
  // with a submenu) and its state flags (kMenuFlagPopup for a submenu item).
  virtual void OnMenuSelect(int item, unsigned flags, QMenu *menu) = 0;
  // A typed character matched no item.
  virtual MenuCharAnswer OnMenuChar(QChar ch, QMenu *menu) = 0;
  // A chosen command arrives through the owner window's event queue, after
  // the menu has closed; a kExecute answer arrives at once.
  virtual void OnCommand(int id) = 0;
  // The menu window was closed.
  virtual void OnExitMenuLoop() = 0;
};

}  // namespace orlamo
