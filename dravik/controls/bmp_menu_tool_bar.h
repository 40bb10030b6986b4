#pragma once
// The rows of a bitmap menu: one item per row, drawn entirely by itself,
// with hot tracking, presses and the menu keyboard.

#include <QFont>
#include <QRect>
#include <QToolBar>
#include <vector>

#include "dravik/controls/bmp_menu_item.h"

class QImage;

namespace orlamo {

class CBmpMenu;

class BmpMenuToolBar : public QToolBar {
  Q_OBJECT

 public:
  // Side of the classic menu check mark, the unit of the item layout.
  static constexpr int kMenuCheckSize = 13;
  // Padding around the rows, split evenly between the sides.
  static constexpr int kPadding = 6;

  explicit BmpMenuToolBar(CBmpMenu *menu);

  // Lays the items out in rows; the size then holds all rows plus padding.
  void SetItems(std::vector<BmpMenuItem> items);
  const std::vector<BmpMenuItem> &Items() const { return items_; }
  QSize ItemsSize() const { return itemsSize_; }
  QRect ItemRect(int index) const;
  int ItemAt(QPoint point) const;

  int HotIndex() const { return hot_; }
  // Makes the item hot; tells the owner when the selected command changes.
  void SetHot(int index);
  int PressedIndex() const { return pressed_; }
  void ResetPressed() { pressed_ = -1; }

  // A press at the point: ignored on grayed items, outside the items and on
  // the item already pressed; otherwise opens its submenu or chooses it.
  void PressAt(QPoint point, bool keyboard);
  void HandleKey(QKeyEvent *event);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  bool Selectable(int index) const;
  void OnHover();
  void HandleChar(QChar ch);
  void MoveHot(int step);
  void ClickHot();
  void DrawItem(QPainter &painter, int index) const;
  void DrawSeparator(QPainter &painter, const QRect &rect) const;
  QImage ItemSquare(const BmpMenuItem &item, int side, bool hot, bool grayed, bool checked,
                    QPoint origin, const QColor &background) const;
  void DrawSubmenuArrow(QPainter &painter, const QRect &rect, const QColor &color) const;

  CBmpMenu *menu_;
  std::vector<BmpMenuItem> items_;
  std::vector<QRect> rects_;
  QSize itemsSize_;
  QFont menuFont_;
  int lastHotId_ = -1;
  bool lastHotKnown_ = false;
  int hot_ = -1;
  int pressed_ = -1;
  int hoverIndex_ = -1;
  QPoint hoverPoint_;
  // The last mouse point seen by any menu: a new menu window appearing under
  // a resting mouse must not count as a move.
  static inline QPoint lastMovePoint_{-1, -1};
};

}  // namespace orlamo
