#pragma once
// The help viewer's window: the topic tree on the left, and on the right
// either the text pane (text topics) or a picture over a caption pane
// (How-to topics), in the language of the settings file.

#include <QDialog>
#include <QPixmap>
#include <map>
#include <string>

#include "help/help_message_box.h"
#include "help/help_settings.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

namespace orlamo::help {

class DragTreeCtrl;

class HelpViewerDialog : public QDialog {
  Q_OBJECT

 public:
  // The system-menu command that opens the About box.
  static constexpr int kAboutCommand = 16;

  HelpViewerDialog(const HelpSettings &settings, HelpMessageBox messageBox, QWidget *parent = nullptr);

  // Shows topic file `fileNumber` (1 to 16) of the current language in the
  // pane of its layout: 7 to 13 in the caption pane, the others in the text
  // pane. The pane stays empty, with a message, when the file is missing.
  void LoadTopic(int fileNumber);

  // A system-menu command: kAboutCommand (low four bits ignored) opens the
  // About box; others do nothing here.
  void OnSysCommand(int command);

  int Language() const { return language_; }
  int CurrentFileNumber() const { return currentFileNumber_; }
  int ShownPicture() const { return shownPicture_; }
  DragTreeCtrl *Tree() const { return tree_; }
  QPlainTextEdit *TextPane() const { return textPane_; }
  QPlainTextEdit *CaptionPane() const { return captionPane_; }
  QPushButton *PictureButton() const { return pictureButton_; }
  QPushButton *ExitButton() const { return exitButton_; }
  // The root of the tree, titled with the product's name.
  QTreeWidgetItem *RootItem() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

 private:
  void CreateControls();
  void LoadImageList();
  void FillTree();
  void LoadPictures();
  void OnSelectionChanged(QTreeWidgetItem *current);
  void ShowTextLayout();
  void ShowPictureLayout(int picture);
  void FillPane(QPlainTextEdit *pane, const std::string &path, bool captionPane);

  int language_;
  std::string topicFolder_;
  HelpMessageBox messageBox_;
  int currentFileNumber_ = 0;
  int shownPicture_ = 0;
  std::map<int, QPixmap> pictures_;
  QPushButton *exitButton_ = nullptr;
  DragTreeCtrl *tree_ = nullptr;
  QPlainTextEdit *textPane_ = nullptr;
  QPushButton *pictureButton_ = nullptr;
  QPlainTextEdit *captionPane_ = nullptr;
};

}  // namespace orlamo::help
