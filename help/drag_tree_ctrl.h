#pragma once
// The topic tree: a tree whose items can be dragged out. The drag offers an
// empty data object; when the target reports a move, the dragged item goes.

#include <QDrag>
#include <QPixmap>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace orlamo::help {

class DragTreeCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  // Runs a drag offering `actions` to its end and returns what the target
  // did with it.
  using DragRunner = std::function<Qt::DropAction(QDrag &drag, Qt::DropActions actions)>;

  explicit DragTreeCtrl(QWidget *parent = nullptr);

  // Images by index for InsertItem; an empty list leaves items without one.
  void SetImageList(std::vector<QPixmap> images);

  // Appends an item under `parent` (the top level when null).
  QTreeWidgetItem *InsertItem(QTreeWidgetItem *parent, const QString &text, int image, int selectedImage,
                              qintptr data);

  void SetDragRunner(DragRunner runner);

  // The item shown as the drop highlight while it is dragged, else null.
  QTreeWidgetItem *DropHighlighted() const { return dropHighlighted_; }

  // Drags `item` out of the tree, as a mouse drag on it does.
  void BeginDrag(QTreeWidgetItem *item);

 protected:
  void startDrag(Qt::DropActions supportedActions) override;

 private:
  void SetDropHighlight(QTreeWidgetItem *item);

  std::vector<QPixmap> images_;
  DragRunner runner_;
  QTreeWidgetItem *dropHighlighted_ = nullptr;
};

}  // namespace orlamo::help
