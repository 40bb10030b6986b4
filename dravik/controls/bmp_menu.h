#pragma once
// A pop-up menu drawn by the program itself: a Qt menu's items in a window
// of its own, with an optional bitmap strip down the left side, item
// bitmaps, submenus and full keyboard handling.

#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>

class QEventLoop;
class QMenu;
class QWindow;

namespace orlamo {

class BmpMenuOwner;
class BmpMenuToolBar;

class CBmpMenu : public QWidget {
  Q_OBJECT

 public:
  // Low byte of the mode flags: this menu is a submenu.
  static constexpr int kSubmenuFlag = 0x01;
  // Opened from the keyboard: its first item starts hot.
  static constexpr int kKeyboardFlag = 0x100;
  static constexpr int kBorder = 1;

  explicit CBmpMenu(int sideWidth = 0, bool bitmapInSubmenus = false,
                    const QPixmap &sideBitmap = QPixmap(), bool stretch = false);
  ~CBmpMenu() override;

  // Shows `menu` at (x, y) and returns when it has closed. False, with
  // nothing shown, without an owner window or while already tracking.
  bool TrackPopupMenu(QMenu *menu, int x, int y, BmpMenuOwner *owner);

  // Shows the menu and returns at once; the menu stays open until closed.
  // A submenu passes its parent menu and the parent item's rectangle.
  bool Popup(QMenu *menu, int x, int y, BmpMenuOwner *owner, CBmpMenu *parent = nullptr,
             const QRect &exclude = QRect());

  // Closes the whole chain this menu belongs to.
  void Close();
  // Closes the submenus opened from this menu, the deepest first.
  void CloseSubmenus();

  void SetModeFlags(int flags) { modeFlags_ = flags; }
  int ModeFlags() const { return modeFlags_; }
  bool IsSubmenu() const { return (modeFlags_ & 0xff) != 0; }
  bool IsTracking() const { return tracking_; }

  // The desktop the menu must stay on; by default the screen under the point.
  void SetDesktopRect(const QRect &desktop) { desktop_ = desktop; }

  CBmpMenu *Submenu() const { return child_; }
  CBmpMenu *ParentMenu() const { return parent_; }
  BmpMenuToolBar *ToolBar() const { return toolBar_; }
  QMenu *Menu() const { return menu_; }
  BmpMenuOwner *Owner() const { return owner_; }
  int SideWidth() const { return sideWidth_; }

  // Called by the tool bar.
  void OpenSubmenu(int index, bool keyboard);
  void Choose(int id);

 public slots:
  // Another window became active: the chain closes unless it is a menu.
  void OnActivationChanged(QWindow *active);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  QRect DesktopFor(QPoint point) const;
  CBmpMenu *TopMenu();
  void FinishTracking();

  int sideWidth_;
  bool bitmapInSubmenus_;
  QPixmap sideBitmap_;
  bool stretch_;
  int modeFlags_ = 0;
  std::optional<QRect> desktop_;

  QMenu *menu_ = nullptr;
  BmpMenuOwner *owner_ = nullptr;
  QPointer<QWidget> ownerWindow_;
  CBmpMenu *parent_ = nullptr;
  CBmpMenu *child_ = nullptr;
  BmpMenuToolBar *toolBar_ = nullptr;
  QEventLoop *loop_ = nullptr;
  bool tracking_ = false;
  bool closing_ = false;
  std::optional<int> pendingCommand_;
  QMetaObject::Connection activationWatch_;
};

}  // namespace orlamo
