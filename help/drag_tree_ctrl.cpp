/*
 * Builds the topic tree as a single column without a header, where each item keeps an integer in
 * Qt::UserRole and may get an icon pair from the image list. A drag starts either from Qt's
 * startDrag on the current item or directly through BeginDrag. Both paths highlight the item, pass
 * an empty data object to the runner, clear the highlight, and delete the item when the target
 * reports a move. The runner defaults to QDrag::exec and can be replaced so a drag finishes
 * without a mouse.
 */
#include "help/drag_tree_ctrl.h"

#include <QHeaderView>
#include <QMimeData>

namespace orlamo::help {

DragTreeCtrl::DragTreeCtrl(QWidget *parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setIconSize(QSize(16, 16));
  // Long titles scroll sideways instead of being cut short.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  runner_ = [](QDrag &drag, Qt::DropActions actions) { return drag.exec(actions); };
}

void DragTreeCtrl::SetImageList(std::vector<QPixmap> images) { images_ = std::move(images); }

QTreeWidgetItem *DragTreeCtrl::InsertItem(QTreeWidgetItem *parent, const QString &text, int image,
                                          int selectedImage, qintptr data) {
  auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, text);
  item->setData(0, Qt::UserRole, QVariant::fromValue(data));
  // An icon is set only when both indices fall inside the image list. With an empty list, or with
  // either index out of range, the item stays without one.
  const auto valid = [this](int index) { return index >= 0 && index < static_cast<int>(images_.size()); };
  if (valid(image) && valid(selectedImage)) {
    QIcon icon;
    icon.addPixmap(images_[static_cast<std::size_t>(image)], QIcon::Normal);
    icon.addPixmap(images_[static_cast<std::size_t>(selectedImage)], QIcon::Selected);
    item->setIcon(0, icon);
  }
  return item;
}

void DragTreeCtrl::SetDragRunner(DragRunner runner) { runner_ = std::move(runner); }

void DragTreeCtrl::startDrag(Qt::DropActions) {
  if (QTreeWidgetItem *item = currentItem()) BeginDrag(item);
}

void DragTreeCtrl::BeginDrag(QTreeWidgetItem *item) {
  setCurrentItem(item);
  SetDropHighlight(item);
  QDrag drag(this);
  drag.setMimeData(new QMimeData);
  const Qt::DropAction result = runner_(drag, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
  SetDropHighlight(nullptr);
  // The highlight is already cleared, so dropHighlighted_ holds no pointer to the deleted item.
  if (result == Qt::MoveAction) delete item;
}

void DragTreeCtrl::SetDropHighlight(QTreeWidgetItem *item) {
  if (dropHighlighted_) dropHighlighted_->setData(0, Qt::BackgroundRole, QVariant());
  dropHighlighted_ = item;
  if (item) item->setData(0, Qt::BackgroundRole, palette().brush(QPalette::Highlight));
}

}  // namespace orlamo::help
