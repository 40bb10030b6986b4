/*
 * Builds a fixed-size help window with a tree of one language's topic titles; on its right sits
 * either a text pane or a picture button above a caption pane. Selecting an item looks its title
 * up in the topic table, and titles with no entry, such as the root and the groups, change
 * nothing. A topic first sets the layout, then LoadTopic names its file and records it in
 * currentFileNumber_. FillPane then appends that file line by line to the pane its file number
 * selects.
 */
#include "help/help_viewer_dialog.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <climits>
#include <vector>

#include "common/append_pane_line.h"
#include "common/message_table.h"
#include "help/dialog_units.h"
#include "help/drag_tree_ctrl.h"
#include "help/help_about_dialog.h"
#include "help/topic_file.h"
#include "help/topic_table.h"
#include "help/topic_titles.h"
#include "help/tree_images.h"

namespace orlamo::help {
namespace {

// The how-to pictures are loaded by number, 148 to 154 inclusive, into pictures_, and the first is
// put on the button before any topic is chosen.
constexpr int kFirstPicture = 148;
constexpr int kLastPicture = 154;
// Indices into the tree's image list, which holds three cells from each strip: 0 is the first cell
// of the first strip and 3 the first cell of the second.
constexpr int kGroupImage = 0;
constexpr int kTopicImage = 3;

// The longest topic path the system can open.
constexpr std::size_t kMaxTopicPathLength = PATH_MAX - 1;

const QColor kTreeBackground(167, 189, 186);
const QString kImageListError = QStringLiteral("Problem in creating ImageList Ctrl");
// The text-pane message starts with a blank and the caption-pane one does not, which is how the
// tests tell them apart.
const QString kTextFileMissing = QStringLiteral(" Info file missing:Contact vendor");
const QString kCaptionFileMissing = QStringLiteral("Info file missing:Contact vendor");
const QString kAboutItem = QStringLiteral("&About...");

// Groups in tree order with their topics; row 11 opens the Operation group,
// since the choice of mode comes before the choice of a disk.
struct TreeGroup {
  int row;
  std::vector<int> topics;
};
// Each group becomes a child of the root, titled by its row, and its topics become its children in
// the listed order.
const std::vector<TreeGroup> kTreeGroups = {
    {1, {5, 6, 7}},
    {2, {11, 8, 9, 10}},
    {3, {12, 13, 14, 15, 16, 17, 18}},
    {4, {19, 20}},
};

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

HelpViewerDialog::HelpViewerDialog(const HelpSettings &settings, HelpMessageBox messageBox, QWidget *parent)
    : QDialog(parent),
      language_(ValidLanguageOrEnglish(settings.language)),
      topicFolder_(settings.topicFolder),
      messageBox_(std::move(messageBox)) {
  // A window of its own with a taskbar entry, a minimise box and no resizing.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // DialogSize and DialogRect turn dialog units into pixels; the tests expect 344 x 226 to become
  // 516 x 367.
  setFixedSize(DialogSize(344, 226));
  setWindowIcon(QIcon(QStringLiteral(":/help/147.png")));
  // Every later step uses the widget pointers, so the controls must exist first.
  CreateControls();
  LoadImageList();
  exitButton_->setText(Text(ExitCaption(language_)));
  setWindowTitle(Text(WindowCaption(language_)));
  FillTree();
  // currentFileNumber_ stays 0 until a topic loads, so the viewer starts in the text layout
  // showing the root's title.
  textPane_->setPlainText(Text(TopicTitle(kRootRow, language_)));
  captionPane_->hide();
  LoadPictures();
  pictureButton_->hide();
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *current) { OnSelectionChanged(current); });
}

void HelpViewerDialog::CreateControls() {
  exitButton_ = new QPushButton(QStringLiteral("EXIT"), this);
  exitButton_->setFlat(true);
  exitButton_->setGeometry(DialogRect(286, 7, 55, 13));
  exitButton_->setDefault(true);
  connect(exitButton_, &QPushButton::clicked, this, &QDialog::accept);

  tree_ = new DragTreeCtrl(this);
  tree_->setGeometry(DialogRect(7, 28, 110, 174));
  QPalette treeColours = tree_->palette();
  treeColours.setColor(QPalette::Base, kTreeBackground);
  tree_->setPalette(treeColours);

  const auto makePane = [this](const QRect &geometry) {
    auto *pane = new QPlainTextEdit(this);
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setGeometry(geometry);
    return pane;
  };
  textPane_ = makePane(DialogRect(117, 28, 224, 174));
  pictureButton_ = new QPushButton(this);
  pictureButton_->setFlat(true);
  // The picture button and caption pane split the text pane's area: 106 + 68 rows make its 174,
  // from row 28 to row 202.
  pictureButton_->setGeometry(DialogRect(117, 28, 224, 106));
  captionPane_ = makePane(DialogRect(117, 134, 224, 68));
}

void HelpViewerDialog::LoadImageList() {
  std::optional<std::vector<QPixmap>> images =
      LoadTreeImages(QStringLiteral(":/help/129.png"), QStringLiteral(":/help/131.png"));
  if (!images) {
    messageBox_(kImageListError, true);
    images.emplace();
  }
  tree_->SetImageList(std::move(*images));
}

void HelpViewerDialog::FillTree() {
  QTreeWidgetItem *root = tree_->InsertItem(nullptr, Text(TopicTitle(kRootRow, language_)), kGroupImage,
                                            kGroupImage, 0);
  // All groups are inserted before any topic, so groups[g] lines up with kTreeGroups[g]; item
  // texts are the titles that a selection later looks up.
  std::vector<QTreeWidgetItem *> groups;
  for (const TreeGroup &group : kTreeGroups) {
    groups.push_back(tree_->InsertItem(root, Text(TopicTitle(group.row, language_)), kGroupImage, kGroupImage, 0));
  }
  for (std::size_t g = 0; g < kTreeGroups.size(); ++g) {
    for (const int row : kTreeGroups[g].topics) {
      tree_->InsertItem(groups[g], Text(TopicTitle(row, language_)), kTopicImage, kTopicImage, 0);
    }
  }
}

// Pictures that differ by language lie in a folder of the language's
// suffix; the others are shared.
void HelpViewerDialog::LoadPictures() {
  const QString suffix = Text(LanguageSuffix(language_));
  for (int picture = kFirstPicture; picture <= kLastPicture; ++picture) {
    // For French, with suffix fr, picture 149 comes from :/help/fr/149.png when that resource
    // exists and from :/help/149.png otherwise.
    const QString own = QStringLiteral(":/help/%1/%2.png").arg(suffix).arg(picture);
    const QString shared = QStringLiteral(":/help/%1.png").arg(picture);
    pictures_[picture] = QPixmap(QFile::exists(own) ? own : shared);
  }
  pictureButton_->setIcon(pictures_[kFirstPicture]);
  pictureButton_->setIconSize(pictures_[kFirstPicture].size());
  shownPicture_ = kFirstPicture;
}

QTreeWidgetItem *HelpViewerDialog::RootItem() const { return tree_->topLevelItem(0); }

void HelpViewerDialog::OnSelectionChanged(QTreeWidgetItem *current) {
  if (!current) return;
  const std::optional<TopicEntry> topic = FindTopic(current->text(0).toStdString(), language_);
  // Root and group titles have no table entry, so the panes, the picture and the current file stay
  // as they were.
  if (!topic) return;
  if (topic->layout == TopicLayout::kText) {
    // The layout only needs switching when the last loaded file belonged to a picture topic; the
    // text pane is cleared either way because FillPane appends to it.
    if (IsPictureFileNumber(currentFileNumber_)) ShowTextLayout();
    textPane_->clear();
  } else {
    ShowPictureLayout(topic->picture);
  }
  LoadTopic(topic->fileNumber);
}

void HelpViewerDialog::ShowTextLayout() {
  pictureButton_->hide();
  captionPane_->hide();
  textPane_->show();
}

void HelpViewerDialog::ShowPictureLayout(int picture) {
  textPane_->hide();
  captionPane_->show();
  captionPane_->clear();
  pictureButton_->show();
  pictureButton_->setIcon(pictures_[picture]);
  pictureButton_->setIconSize(pictures_[picture].size());
  shownPicture_ = picture;
}

void HelpViewerDialog::LoadTopic(int fileNumber) {
  const std::string name = TopicFileName(language_, fileNumber);
  // A number with no file name leaves currentFileNumber_ unchanged.
  if (name.empty()) return;
  currentFileNumber_ = fileNumber;
  const bool captionPane = IsPictureFileNumber(fileNumber);
  // The folder is joined to the name with no separator added, so it must end with one; English
  // file number 8, for example, reads folder + 9e.tkv into the caption pane.
  FillPane(captionPane ? captionPane_ : textPane_, topicFolder_ + name, captionPane);
}

void HelpViewerDialog::FillPane(QPlainTextEdit *pane, const std::string &path, bool captionPane) {
  // A path longer than PATH_MAX - 1 characters is reported with its first 60 characters and is
  // never opened.
  if (path.size() > kMaxTopicPathLength) {
    messageBox_(QStringLiteral("The topic file's path is too long (%1 characters, at most %2): %3...")
                    .arg(path.size())
                    .arg(kMaxTopicPathLength)
                    .arg(QString::fromLocal8Bit(path.substr(0, 60))),
                false);
    return;
  }
  const TopicLines topic = ReadTopicLines(path);
  if (!topic.opened) {
    messageBox_(captionPane ? kCaptionFileMissing : kTextFileMissing, false);
    return;
  }
  for (const std::string &line : topic.lines) {
    // Each line goes through AppendPaneLine together with the pane's whole text so far, and the
    // pane is then set to the result.
    pane->setPlainText(QString::fromStdString(AppendPaneLine(pane->toPlainText().toStdString(), line)));
  }
}

void HelpViewerDialog::OnSysCommand(int command) {
  // The low four bits are cleared first: 16 | 3 = 19 still opens the box, while 0xF060 does
  // nothing.
  if ((command & ~0xF) != kAboutCommand) return;
  HelpAboutDialog about(this);
  about.exec();
}

void HelpViewerDialog::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), QBrush(QPixmap(QStringLiteral(":/help/145.png"))));
}

// Qt has no window menu of its own to extend; the About entry is offered
// on the window's context menu instead.
void HelpViewerDialog::contextMenuEvent(QContextMenuEvent *event) {
  QMenu menu(this);
  const QAction *about = menu.addAction(kAboutItem);
  // exec returns the chosen action, or null when the menu is dismissed.
  if (menu.exec(event->globalPos()) == about) OnSysCommand(kAboutCommand);
}

}  // namespace orlamo::help
