/*
 * Runs a chain of self-drawn menu windows, one CBmpMenu per open level linked through parent_ and
 * child_, each holding a BmpMenuToolBar that lays out and draws its items. Popup fills, sizes and
 * places the window and notifies the owner; TrackPopupMenu adds a local event loop that
 * FinishTracking quits. Close climbs to the top menu first so every level finishes tracking from
 * the top down. A chosen command is stored on the top menu and posted to the owner once that menu
 * is gone, and closed submenus are deleted later rather than at once.
 */
#include "dravik/controls/bmp_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "dravik/controls/bmp_menu_owner.h"
#include "dravik/controls/bmp_menu_tool_bar.h"
#include "dravik/controls/menu_placement.h"
#include "dravik/controls/system_colors.h"

namespace orlamo {

// Frameless and kept on top; StrongFocus lets the window receive key events, which it hands to a
// tool bar.
CBmpMenu::CBmpMenu(int sideWidth, bool bitmapInSubmenus, const QPixmap &sideBitmap, bool stretch)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint),
      sideWidth_(sideWidth),
      bitmapInSubmenus_(bitmapInSubmenus),
      sideBitmap_(sideBitmap),
      stretch_(stretch) {
  setObjectName(QStringLiteral("BitmapMenu"));
  setFocusPolicy(Qt::StrongFocus);
}

// The child is deleted outright here, and the parent's link is cleared only while it still points
// at this menu.
CBmpMenu::~CBmpMenu() {
  QObject::disconnect(activationWatch_);
  delete child_;
  if (parent_ && parent_->child_ == this) parent_->child_ = nullptr;
}

// loop_ is set before exec so FinishTracking can quit it; if tracking already ended, exec is
// skipped. The loop lives in this frame, so loop_ is cleared before it goes.
bool CBmpMenu::TrackPopupMenu(QMenu *menu, int x, int y, BmpMenuOwner *owner) {
  if (!Popup(menu, x, y, owner)) return false;
  QEventLoop loop;
  loop_ = &loop;
  if (tracking_) loop.exec();
  loop_ = nullptr;
  return true;
}

bool CBmpMenu::Popup(QMenu *menu, int x, int y, BmpMenuOwner *owner, CBmpMenu *parent,
                     const QRect &exclude) {
  // A menu that is still tracking refuses a second popup, and no field changes on any refusal.
  if (tracking_ || !menu || !owner || !owner->OwnerWindow()) return false;
  owner_ = owner;
  // A QPointer, so FinishTracking posts no command once the owner window has been destroyed.
  ownerWindow_ = owner->OwnerWindow();
  menu_ = menu;
  parent_ = parent;
  if (parent_) {
    // Passing a parent makes this a submenu whatever the flags said, and links the parent to it.
    modeFlags_ |= kSubmenuFlag;
    parent_->child_ = this;
  }
  if (IsSubmenu()) {
    owner_->OnInitMenuPopup(menu_);
  } else {
    owner_->OnInitMenu(menu_);
  }

  toolBar_ = new BmpMenuToolBar(this);
  toolBar_->SetItems(ReadMenuItems(*menu_));
  const QSize items = toolBar_->ItemsSize();
  // Item area plus side strip plus a border on each side; items of 120x90 with a 20-pixel strip
  // and kBorder 1 give 142x92.
  const QSize size(items.width() + sideWidth_ + 2 * kBorder, items.height() + 2 * kBorder);
  resize(size);
  // A submenu takes its screen from the parent item's corner, a top menu from the requested point.
  const QRect desktop = DesktopFor(IsSubmenu() ? exclude.topLeft() : QPoint(x, y));
  move(IsSubmenu() ? PlaceSubmenu(size, exclude, desktop) : PlaceMenu(size, {x, y}, desktop));
  toolBar_->setGeometry(QRect(QPoint(kBorder + sideWidth_, kBorder), items));
  toolBar_->show();

  if (!IsSubmenu()) ownerWindow_->window()->raise();
  tracking_ = true;
  show();
  activateWindow();
  toolBar_->setFocus();
  // The keyboard flag is one-shot: the first item is made hot and the flag is cleared.
  if (modeFlags_ & kKeyboardFlag) {
    toolBar_->SetHot(0);
    modeFlags_ &= ~kKeyboardFlag;
  }
  // Only the top menu watches focus changes; OnActivationChanged then ignores focus moving between
  // menus of the chain.
  if (!IsSubmenu()) {
    activationWatch_ = connect(qApp, &QGuiApplication::focusWindowChanged, this,
                               &CBmpMenu::OnActivationChanged);
  }
  owner_->OnEnterMenuLoop(menu_, this);
  return true;
}

QRect CBmpMenu::DesktopFor(QPoint point) const {
  // A rect set here is handed on to each submenu by OpenSubmenu.
  if (desktop_) return *desktop_;
  QScreen *screen = QGuiApplication::screenAt(point);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, a 1x1 rect at the point stands for the desktop.
  return screen ? screen->geometry() : QRect(point, QSize(1, 1));
}

CBmpMenu *CBmpMenu::TopMenu() {
  CBmpMenu *top = this;
  while (top->parent_) top = top->parent_;
  return top;
}

void CBmpMenu::Close() {
  // closing_ blocks a re-entrant Close on this menu, for instance from an owner callback, while
  // this one is still running.
  if (closing_) return;
  closing_ = true;
  // Going up first lets the top menu's CloseSubmenus finish every level below it, this one
  // included, so the steps below usually find nothing left to do.
  if (parent_) parent_->Close();
  CloseSubmenus();
  FinishTracking();
  closing_ = false;
}

void CBmpMenu::CloseSubmenus() {
  CBmpMenu *child = child_;
  if (!child) return;
  child->CloseSubmenus();
  child_ = nullptr;
  // While this menu still tracks, focus returns to it so its tool bar gets the keys again.
  if (tracking_) {
    activateWindow();
    if (toolBar_) toolBar_->setFocus();
  }
  child->FinishTracking();
  child->parent_ = nullptr;
  // The submenu may be inside one of its own event handlers.
  child->deleteLater();
}

void CBmpMenu::FinishTracking() {
  // Runs once per Popup; the flag makes later calls from Close, CloseSubmenus or closeEvent do
  // nothing.
  if (!tracking_) return;
  tracking_ = false;
  QObject::disconnect(activationWatch_);
  hide();
  if (toolBar_) {
    toolBar_->hide();
    // Deleted later, since this is often reached from the tool bar's own mouse or key handler.
    toolBar_->deleteLater();
    toolBar_ = nullptr;
  }
  owner_->OnExitMenuLoop();
  if (pendingCommand_ && ownerWindow_) {
    // Delivered through the owner's queue, so the owner sees it only after
    // the menu has gone, and exactly once.
    BmpMenuOwner *owner = owner_;
    // The lambda copies owner and id, because pendingCommand_ is reset below and this menu may be
    // deleted before the posted call runs.
    const int id = *pendingCommand_;
    // Posting with ownerWindow_ as context means Qt drops the call if that window is destroyed
    // first.
    QMetaObject::invokeMethod(ownerWindow_, [owner, id] { owner->OnCommand(id); },
                              Qt::QueuedConnection);
  }
  pendingCommand_.reset();
  // Only a TrackPopupMenu caller has a loop; quitting it lets that call return.
  if (loop_) loop_->quit();
}

void CBmpMenu::OpenSubmenu(int index, bool keyboard) {
  if (!toolBar_ || index < 0 || index >= static_cast<int>(toolBar_->Items().size())) return;
  QMenu *submenu = toolBar_->Items()[index].submenu;
  if (!submenu) return;
  CloseSubmenus();
  // A submenu gets the strip width and bitmap only when bitmapInSubmenus_ is set; otherwise it has
  // no strip.
  auto *child = new CBmpMenu(bitmapInSubmenus_ ? sideWidth_ : 0, bitmapInSubmenus_,
                             bitmapInSubmenus_ ? sideBitmap_ : QPixmap(), stretch_);
  child->modeFlags_ = kSubmenuFlag | (keyboard ? kKeyboardFlag : 0);
  child->desktop_ = desktop_;
  const QRect item = toolBar_->ItemRect(index);
  // The parent item's rectangle in global coordinates, widened left by the strip width so the
  // excluded area covers the strip beside the item too.
  QRect exclude(toolBar_->mapToGlobal(item.topLeft()), item.size());
  exclude.setLeft(exclude.left() - sideWidth_);
  if (!child->Popup(submenu, exclude.x(), exclude.y(), owner_, this, exclude)) {
    // Popup refuses before linking the child to this menu, so deleting it leaves no link behind.
    delete child;
  }
}

void CBmpMenu::Choose(int id) {
  // Only the top menu holds the command, so it is posted once, when that menu finishes tracking.
  TopMenu()->pendingCommand_ = id;
  Close();
}

void CBmpMenu::OnActivationChanged(QWindow *active) {
  if (!tracking_) return;
  if (active) {
    // Focus moving into any CBmpMenu window, such as a submenu, keeps the chain open; any other
    // window, or none, closes it.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      if (widget->windowHandle() == active && qobject_cast<CBmpMenu *>(widget)) return;
    }
  }
  Close();
}

void CBmpMenu::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(SystemColor(SysColor::k3dDkShadow));
  // Shrunk by one so the frame's right and bottom lines fall inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect client = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
  painter.fillRect(client, SystemColor(SysColor::kBtnHighlight));
  if (sideBitmap_.isNull() || sideWidth_ <= 0) return;
  const QRect strip(client.topLeft(), QSize(sideWidth_, client.height()));
  // Stretch scales one copy over the whole strip; otherwise the bitmap repeats at its own size.
  if (stretch_) {
    painter.drawPixmap(strip, sideBitmap_);
  } else {
    painter.drawTiledPixmap(strip, sideBitmap_);
  }
}

void CBmpMenu::keyPressEvent(QKeyEvent *event) {
  // With a submenu open, keys go to that submenu's tool bar rather than this menu's.
  if (child_ && child_->toolBar_) {
    child_->toolBar_->HandleKey(event);
  } else if (toolBar_) {
    toolBar_->HandleKey(event);
  }
}

void CBmpMenu::closeEvent(QCloseEvent *event) {
  // Closed from outside (window manager, application quit): the chain goes too.
  if (tracking_) Close();
  event->accept();
}

}  // namespace orlamo
