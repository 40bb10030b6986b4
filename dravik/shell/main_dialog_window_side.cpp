// The main window as the recovery passes see it.

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <map>

#include "common/append_pane_line.h"
#include "common/message_tables.h"
#include "dravik/controls/hover_button.h"
#include "dravik/controls/shaded_progress_ctrl.h"
#include "dravik/shell/main_dialog.h"
#include "dravik/shell/qt_text.h"

namespace orlamo {
namespace {

// Tree items carry the index of their record in the window's drive tree.
constexpr int kItemIndexRole = Qt::UserRole;

}  // namespace

// The tree row holds only an index into treeData_. A missing row, an index outside the records or
// a record with empty text yields nothing. Otherwise a copy of the record is returned.
std::optional<TreeItem> MainDialog::SelectedTreeItem() const {
  const QTreeWidgetItem *current = driveTree_->currentItem();
  if (current == nullptr) return std::nullopt;
  const int index = current->data(0, kItemIndexRole).toInt();
  const std::vector<TreeItem> &items = treeData_.Items();
  if (index < 0 || index >= static_cast<int>(items.size()) || items[static_cast<std::size_t>(index)].text.empty())
    return std::nullopt;
  return items[static_cast<std::size_t>(index)];
}

// Parents must come before their children in the records. An item whose parent index has not been
// placed yet becomes a top-level row. For example, records A (parent -1) and B (parent 0) give B
// under A. An image index outside treeImages_ leaves the row without an icon.
void MainDialog::ShowDriveTree(const DriveTree &tree) {
  treeData_ = tree;
  driveTree_->clear();
  std::map<int, QTreeWidgetItem *> shown;
  const std::vector<TreeItem> &items = treeData_.Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const TreeItem &item = items[static_cast<std::size_t>(i)];
    const auto parent = shown.find(item.parent);
    QTreeWidgetItem *row = parent == shown.end() ? new QTreeWidgetItem(driveTree_)
                                                 : new QTreeWidgetItem(parent->second);
    row->setText(0, FromUtf8(item.text));
    row->setData(0, kItemIndexRole, i);
    if (item.image >= 0 && item.image < static_cast<int>(treeImages_.size()))
      row->setIcon(0, treeImages_[static_cast<std::size_t>(item.image)]);
    shown[i] = row;
  }
  driveTree_->expandAll();
}

std::string MainDialog::RangeStartText() const { return rangeStart_->text().toStdString(); }
std::string MainDialog::RangeEndText() const { return rangeEnd_->text().toStdString(); }

void MainDialog::SetRangeTexts(std::string_view start, std::string_view end) {
  rangeStart_->setText(FromUtf8(start));
  rangeEnd_->setText(FromUtf8(end));
}

void MainDialog::ClearInformation() { information_->clear(); }

void MainDialog::AddInformationLine(std::string_view line) { information_->addItem(FromUtf8(line)); }

// The lines are joined with AppendPaneLine. StatusShown then carries the running count since
// ShowPassControls last reset it, so the first update of a pass emits 1.
void MainDialog::ShowStatusLines(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text = AppendPaneLine(text, line);
  // The pane keeps CR LF between lines; the edit shows a line break.
  status_->setPlainText(FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  emit StatusShown(++statusCount_);
}

void MainDialog::SetProgress(int position, bool visible) {
  // The percentage runs a little past 100 at the end of a range.
  progress_->setValue(std::clamp(position, progress_->minimum(), progress_->maximum()));
  progress_->setVisible(visible);
}

MessageAnswer MainDialog::ShowMessage(std::string_view caption, std::string_view text, MessageButtons buttons) {
  return services_.messageBox(this, caption, text, buttons);
}

void MainDialog::ShowReport(std::string_view text) { ShowMessage(texts::kCaption, text, MessageButtons::kOk); }

// Restores the drive page after a pass or a stop. It also sets stopRequested, so a pass still
// pumping events can see that it should end.
void MainDialog::ReturnToDrivePage() {
  driveTree_->show();
  information_->show();
  SetProgress(0, false);
  stop_->hide();
  status_->hide();
  next_->show();
  state_.stopRequested = true;
  page_ = kPageDrives;
}

// processEvents handles every event pending at the time of the call, which lets Stop and repaints
// run during a pass.
void MainDialog::PumpOneMessage() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace orlamo
