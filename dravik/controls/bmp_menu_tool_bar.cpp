/*
 * Lays out, draws and drives the items of one CBmpMenu level. SetItems computes one rectangle per
 * item; mouse moves and keys change the hot item through SetHot, which tells the owner, and
 * PressAt turns a press into OpenSubmenu or Choose on the owning menu. Painting draws each row, a
 * bitmap square built by ItemSquare from the recolouring helpers, and an arrow for submenu items.
 * Key events are handed down to the open submenu's tool bar first, so only the deepest menu reacts
 * to them.
 */
#include "dravik/controls/bmp_menu_tool_bar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "dravik/controls/bitmap_colors.h"
#include "dravik/controls/bmp_menu.h"
#include "dravik/controls/bmp_menu_owner.h"
#include "dravik/controls/system_colors.h"

namespace orlamo {

namespace {

constexpr int kSeparatorHeight = 8;
constexpr int kTextGap = 2;
constexpr int kTextPadding = 8;

// The system check mark: a black tick on white, so the menu recolouring
// turns it into button text on button highlight.
QImage SystemCheckMark() {
  // The tick's points are fixed, so it is drawn for the check size and not scaled with it.
  const int side = BmpMenuToolBar::kMenuCheckSize;
  QImage mark(side, side, QImage::Format_RGB32);
  mark.fill(Qt::white);
  QPainter painter(&mark);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawPolyline(QPolygon({QPoint(2, 6), QPoint(5, 9), QPoint(10, 3)}));
  return mark;
}

// Copies the part of `picture` that fits a square of `side`, centred when it
// is smaller, its centre when it is larger, never scaled.
void CentreInto(QImage &square, const QImage &picture) {
  // The side comes from the width alone, so callers pass a square image.
  const int side = square.width();
  const int w = std::min(picture.width(), side);
  const int h = std::min(picture.height(), side);
  // A 20x12 picture in a 16 square gives w 16, h 12, source (2,0) and target (0,2): two columns
  // are cut from each side and the picture sits two rows down.
  const QPoint source((picture.width() - w) / 2, (picture.height() - h) / 2);
  const QPoint target((side - w) / 2, (side - h) / 2);
  QPainter painter(&square);
  painter.drawImage(target, picture, QRect(source, QSize(w, h)));
}

void DrawSunkenEdge(QImage &square) {
  QPainter painter(&square);
  const int last = square.width() - 1;
  painter.setPen(SystemColor(SysColor::kBtnShadow));
  // Shadow on top and left, highlight on bottom and right gives the sunken look; the second pen
  // overdraws the shared corners.
  painter.drawLine(0, 0, last, 0);
  painter.drawLine(0, 0, 0, last);
  painter.setPen(SystemColor(SysColor::kBtnHighlight));
  painter.drawLine(0, last, last, last);
  painter.drawLine(last, 0, last, last);
}

}  // namespace

BmpMenuToolBar::BmpMenuToolBar(CBmpMenu *menu)
    : QToolBar(menu), menu_(menu), menuFont_(QApplication::font("QMenu")) {
  setMovable(false);
  setFloatable(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFont(menuFont_);
}

void BmpMenuToolBar::SetItems(std::vector<BmpMenuItem> items) {
  items_ = std::move(items);
  // New items invalidate every index into the old list, so hot, pressed and hover all reset to
  // none.
  hot_ = pressed_ = hoverIndex_ = -1;
  const QFontMetrics metrics(menuFont_);
  // Font height plus 4, but never less than the check size plus 6, because the bitmap square is as
  // wide as the row is high.
  const int rowHeight = std::max(metrics.height() + 4, kMenuCheckSize + 6);
  int textWidth = 0;
  for (const BmpMenuItem &item : items_) {
    // TextShowMnemonic measures the text without its "&" markers, as it is later drawn.
    textWidth = std::max(textWidth, metrics.size(Qt::TextShowMnemonic, item.text).width());
  }
  // One width for all rows: the square, the gap, the widest text, padding, and the check size kept
  // free for the submenu arrow.
  const int width = rowHeight + kTextGap + textWidth + kTextPadding + kMenuCheckSize;
  rects_.clear();
  // Rows start half the padding down and in, and are stacked with no gaps.
  int y = kPadding / 2;
  for (const BmpMenuItem &item : items_) {
    const int height = item.separator ? kSeparatorHeight : rowHeight;
    rects_.emplace_back(kPadding / 2, y, width, height);
    y += height;
  }
  // y ends at half the padding plus all row heights; with kPadding 4 and rows 20, 8 and 20, y is
  // 50 and the height 50 - 2 + 4 = 52.
  itemsSize_ = QSize(width + kPadding, y - kPadding / 2 + kPadding);
  update();
}

QRect BmpMenuToolBar::ItemRect(int index) const {
  if (index < 0 || index >= static_cast<int>(rects_.size())) return {};
  return rects_[index];
}

int BmpMenuToolBar::ItemAt(QPoint point) const {
  // Rows do not overlap, so the first hit is the only one; a point beside every row gives -1.
  for (size_t i = 0; i < rects_.size(); ++i) {
    if (rects_[i].contains(point)) return static_cast<int>(i);
  }
  return -1;
}

bool BmpMenuToolBar::Selectable(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  return !items_[index].separator && !items_[index].grayed;
}

void BmpMenuToolBar::SetHot(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  hot_ = index;
  update();
  const BmpMenuItem &item = items_[index];
  // The owner hears only changes: moving onto an item with the same select id as the last one
  // repaints but sends nothing.
  const int selectId = item.submenu ? index : item.id;
  if (lastHotKnown_ && selectId == lastHotId_) return;
  lastHotKnown_ = true;
  lastHotId_ = selectId;
  const unsigned flags = item.submenu ? kMenuFlagPopup : item.StateFlags();
  if (BmpMenuOwner *owner = menu_->Owner()) owner->OnMenuSelect(selectId, flags, menu_->Menu());
}

void BmpMenuToolBar::PressAt(QPoint point, bool keyboard) {
  const int index = ItemAt(point);
  // Pressing the already pressed item does nothing, so further moves over an open submenu's item
  // do not reopen it.
  if (!Selectable(index) || index == pressed_) return;
  // A submenu opened from another item closes before the new one opens or a command is chosen.
  menu_->CloseSubmenus();
  pressed_ = index;
  const BmpMenuItem &item = items_[index];
  if (item.submenu) {
    menu_->OpenSubmenu(index, keyboard);
  } else {
    // Choose closes the whole chain and schedules this tool bar for deletion, so nothing after it
    // may rely on the menu staying open.
    menu_->Choose(item.id);
  }
}

void BmpMenuToolBar::mouseMoveEvent(QMouseEvent *event) {
  const QPoint point = event->position().toPoint();
  const int index = ItemAt(point);
  // The repeated-point check drops move events without real movement; separators and grayed rows
  // never become hot.
  if (!Selectable(index) || point == lastMovePoint_) return;
  lastMovePoint_ = point;
  SetHot(index);
  if (index == hoverIndex_) return;
  hoverIndex_ = index;
  hoverPoint_ = point;
  // The hover time is 0: the hover follows the move at once.
  OnHover();
}

void BmpMenuToolBar::OnHover() {
  // Hovering a submenu item opens it at once; hovering a command item closes any open submenu and
  // clears pressed_ so that submenu can open again.
  if (!Selectable(hoverIndex_)) return;
  if (items_[hoverIndex_].submenu) {
    PressAt(hoverPoint_, false);
    return;
  }
  menu_->CloseSubmenus();
  pressed_ = -1;
}

void BmpMenuToolBar::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) PressAt(event->position().toPoint(), false);
}

void BmpMenuToolBar::keyPressEvent(QKeyEvent *event) {
  // While a submenu is open its tool bar takes the key, and it forwards further down in turn.
  if (CBmpMenu *submenu = menu_->Submenu(); submenu && submenu->ToolBar()) {
    submenu->ToolBar()->HandleKey(event);
    return;
  }
  HandleKey(event);
}

void BmpMenuToolBar::ClickHot() {
  pressed_ = -1;
  // pressed_ is cleared so PressAt does not skip the hot item; the point lies one pixel inside its
  // rectangle so ItemAt finds it, and keyboard true opens a submenu with its first item hot.
  PressAt(ItemRect(hot_).topLeft() + QPoint(1, 1), true);
}

void BmpMenuToolBar::HandleKey(QKeyEvent *event) {
  // Accepted at once so the event does not propagate up to CBmpMenu::keyPressEvent, which would
  // hand it to a tool bar again.
  event->accept();
  // Alt alone, or any key held with Alt, closes the whole chain.
  if (event->key() == Qt::Key_Alt || (event->modifiers() & Qt::AltModifier)) {
    menu_->Close();
    return;
  }
  const bool hasHot = hot_ >= 0 && hot_ < static_cast<int>(items_.size());
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (hasHot) return ClickHot();
      break;
    case Qt::Key_Right:
      // Right opens only a submenu item; on any other row it falls through, and its empty text
      // then does nothing.
      if (hasHot && items_[hot_].submenu) return ClickHot();
      break;
    case Qt::Key_Escape:
      return menu_->Close();
    case Qt::Key_Left:
      // In a submenu, Left closes this level and clears the parent's pressed_ so the same item can
      // reopen it; in a top menu it does nothing.
      if (CBmpMenu *parent = menu_->ParentMenu()) {
        parent->CloseSubmenus();
        if (parent->ToolBar()) parent->ToolBar()->ResetPressed();
        return;
      }
      break;
    case Qt::Key_Up:
      return MoveHot(-1);
    case Qt::Key_Down:
      return MoveHot(1);
    default:
      break;
  }
  const QString text = event->text();
  // Any printable character, not only letters, goes to the mnemonic search.
  if (!text.isEmpty() && text[0].isPrint()) HandleChar(text[0]);
}

void BmpMenuToolBar::HandleChar(QChar ch) {
  const QChar wanted = ch.toUpper();
  std::vector<int> matches;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].separator && items_[i].Mnemonic() == wanted) matches.push_back(static_cast<int>(i));
  }
  // With no mnemonic match the owner decides; a kExecute command reaches OnCommand at once and the
  // menu stays open.
  if (matches.empty()) {
    BmpMenuOwner *owner = menu_->Owner();
    if (!owner) return;
    const MenuCharAnswer answer = owner->OnMenuChar(ch, menu_->Menu());
    if (answer.kind == MenuCharAnswer::Kind::kClose) {
      menu_->Close();
    } else if (answer.kind == MenuCharAnswer::Kind::kExecute) {
      owner->OnCommand(answer.command);
    }
    return;
  }
  // A single match is made hot and pressed at once, as Enter would.
  if (matches.size() == 1) {
    SetHot(matches.front());
    ClickHot();
    return;
  }
  // Several matches only move the hot item to the next match after it, wrapping: matches 1, 4 and
  // 6 with hot 4 give 6, then 1.
  const auto next = std::find_if(matches.begin(), matches.end(), [&](int i) { return i > hot_; });
  SetHot(next != matches.end() ? *next : matches.front());
}

void BmpMenuToolBar::MoveHot(int step) {
  const int count = static_cast<int>(items_.size());
  int index = hot_;
  for (int tries = 0; tries < count; ++tries) {
    // A negative hot_ starts at the first or last row, otherwise the index wraps: count 5, hot 4,
    // step 1 gives 0. With nothing selectable, or no items, hot_ is left unchanged.
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (Selectable(index)) return SetHot(index);
  }
}

void BmpMenuToolBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), SystemColor(SysColor::kBtnHighlight));
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].separator) {
      DrawSeparator(painter, rects_[i]);
    } else {
      DrawItem(painter, static_cast<int>(i));
    }
  }
}

void BmpMenuToolBar::DrawSeparator(QPainter &painter, const QRect &rect) const {
  painter.fillRect(rect.adjusted(1, 0, 0, 0), SystemColor(SysColor::kMenu));
  // Shadow line over highlight line, one pixel above the row's middle; an 8-pixel row at y 40
  // draws at 43 and 44.
  const int y = rect.y() + rect.height() / 2 - 1;
  painter.setPen(SystemColor(SysColor::kBtnShadow));
  painter.drawLine(rect.left() + 2, y, rect.right() - 2, y);
  painter.setPen(SystemColor(SysColor::kBtnHighlight));
  painter.drawLine(rect.left() + 2, y + 1, rect.right() - 2, y + 1);
}

void BmpMenuToolBar::DrawItem(QPainter &painter, int index) const {
  const BmpMenuItem &item = items_[index];
  const QRect &r = rects_[index];
  const bool hot = index == hot_;
  // A hot submenu item is drawn as a plain popup item: neither grayed nor checked.
  const bool popupState = hot && item.submenu;
  const bool grayed = item.grayed && !popupState;
  const bool checked = item.checked && !popupState;
  const QColor background = SystemColor(hot ? SysColor::kHighlight : SysColor::kMenu);
  QColor textColor = SystemColor(hot ? SysColor::kHighlightText : SysColor::kMenuText);
  if (grayed) textColor = SystemColor(SysColor::kGrayText);

  painter.fillRect(r.adjusted(1, 0, 0, 0), background);
  painter.setFont(menuFont_);

  // The bitmap square is as wide as the row is high, and the text starts kTextGap to its right.
  const int side = r.height();
  const QRect square(r.topLeft(), QSize(side, side));
  const QImage squareImage =
      ItemSquare(item, side, hot, grayed, checked, square.topLeft(), background);
  if (!squareImage.isNull()) painter.drawImage(square.topLeft(), squareImage);

  const int textLeft = square.x() + side + kTextGap;
  // The text rect runs to the row's right edge, and the submenu arrow is drawn over its end.
  const QRect textRect(textLeft, r.y(), r.x() + r.width() - textLeft, r.height());
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
  // Grayed text gets a highlight copy one pixel down and right for an embossed look, except on the
  // hot row.
  if (grayed && !hot) {
    painter.setPen(SystemColor(SysColor::kBtnHighlight));
    painter.drawText(textRect.translated(1, 1), flags, item.text);
  }
  painter.setPen(textColor);
  painter.drawText(textRect, flags, item.text);

  if (item.submenu) DrawSubmenuArrow(painter, r, textColor);
}

// The bitmap square of an item, or a null image when it shows no bitmap.
QImage BmpMenuToolBar::ItemSquare(const BmpMenuItem &item, int side, bool hot, bool grayed,
                                  bool checked, QPoint origin,
                                  const QColor &background) const {
  // Whether the item has the bitmap for its current state: checkedBitmap when checked,
  // uncheckedBitmap otherwise.
  const bool ownBitmap = checked ? !item.checkedBitmap.isNull() : !item.uncheckedBitmap.isNull();
  // An unchecked item without its bitmap shows no square; a checked one without its bitmap falls
  // back to the system tick.
  if (!checked && !ownBitmap) return {};
  const QImage picture = !ownBitmap ? SystemCheckMark()
                         : checked  ? item.checkedBitmap.toImage()
                                    : item.uncheckedBitmap.toImage();
  const QColor menuColor = SystemColor(SysColor::kMenu);
  QImage square(side, side, QImage::Format_RGB32);
  // A checked item with its own bitmap starts on the menu colour even when hot, so its sunken
  // square does not take the highlight.
  square.fill(checked && ownBitmap ? menuColor : background);

  // The colour given to grey 192 areas by RecolorMenuBitmap or to white areas by MonochromeCopy.
  const QColor blitBackground = hot && !grayed ? SystemColor(SysColor::kHighlight) : menuColor;
  // Grayed items become a two-colour silhouette in the gray-text colour; all others get the menu
  // recolouring.
  CentreInto(square, grayed ? MonochromeCopy(picture, SystemColor(SysColor::kGrayText),
                                             blitBackground)
                            : RecolorMenuBitmap(picture, blitBackground));
  if (!checked) return square;

  DrawSunkenEdge(square);
  // The colour the fill starts from at (1,1), just inside the sunken edge: the highlight for a hot
  // system tick, otherwise the menu colour; FloodFill does nothing if that pixel differs.
  const QColor surface =
      hot && !ownBitmap ? SystemColor(SysColor::kHighlight) : menuColor;
  const QRgb light = SystemColor(SysColor::kBtnHighlight).rgb();
  const QRgb menu = menuColor.rgb();
  // A checked item that is neither hot nor grayed gets a checkerboard of highlight and menu
  // colour; a hot or grayed one gets plain menu colour.
  if (!hot && !grayed) {
    // 8x8 pattern of rows 0x55 and 0xAA, aligned to the tool bar's origin.
    FloodFill(square, {1, 1}, surface.rgb(), [&](int x, int y) {
      // Parity of x plus y in tool bar coordinates, so neighbouring squares continue one pattern;
      // origin (2,20) and pixel (1,1) sum to 24, which is even and gives the menu colour.
      return ((origin.x() + x + origin.y() + y) & 1) ? light : menu;
    });
  } else {
    FloodFill(square, {1, 1}, surface.rgb(), [&](int, int) { return menu; });
  }
  return square;
}

void BmpMenuToolBar::DrawSubmenuArrow(QPainter &painter, const QRect &rect,
                                      const QColor &color) const {
  const int c = kMenuCheckSize;
  // The arrow's box of side c starts 3c/4 left of the row's end; c 16 on a row ending at x 200
  // gives 188, inset 4, so the triangle spans x 192 to 200.
  const int squareLeft = rect.x() + rect.width() - 3 * c / 4;
  const int squareTop = rect.y() + (rect.height() - c) / 2;
  const int inset = 3 * c / 10;
  const int left = squareLeft + inset;
  const int top = squareTop + inset;
  const int right = squareLeft + c - inset;
  const int bottom = squareTop + c - inset;
  const QPolygon triangle({QPoint(left, top), QPoint(right, (top + bottom) / 2),
                           QPoint(left, bottom)});
  // Antialiasing is off so the small triangle has hard pixel edges, and the brush is reset because
  // the same painter draws the following rows.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(color, 1));
  painter.setBrush(color);
  painter.drawPolygon(triangle);
  painter.setBrush(Qt::NoBrush);
}

}  // namespace orlamo
