/*
 * Builds the main window's controls once, at fixed dialog-unit positions, with each control's
 * object name set to its decimal id so that Control and the tests can find it. The constructor
 * leaves only the destination controls visible. Start must then run before exec: it checks the
 * host and settings, reads the language and install folder, launches Splash and sets the texts.
 * EndDialog is the single way out: it raises stopRequested for any running pass and records the
 * exit code that main reads after exec returns.
 */
#include "dravik/shell/main_dialog.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QIcon>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "common/message_tables.h"
#include "common/settings_file.h"
#include "dravik/controls/bitmap_colors.h"
#include "dravik/controls/color_label.h"
#include "dravik/controls/hover_button.h"
#include "dravik/controls/shaded_progress_ctrl.h"
#include "dravik/controls/system_colors.h"
#include "dravik/shell/dialog_units.h"
#include "dravik/shell/program_files.h"
#include "dravik/shell/shell_texts.h"
#include "dravik/shell/small_about_dialog.h"
#include "dravik/shell/qt_text.h"

namespace orlamo {
namespace {

constexpr int kBackgroundPicture = 187;
constexpr int kTreeImages = 175;
constexpr int kIcon = 128;
constexpr QSize kTreeImageSize(12, 10);
const QColor kLabelBackground(150, 205, 220);
const QColor kTreeBackground(166, 204, 224);
const QColor kBarColor(255, 0, 0);

// The tree's pictures: a strip of 12 x 10 images with black as the
// transparent colour. An empty list when the strip cannot be loaded.
std::vector<QIcon> LoadTreeImages() {
  const QImage strip(BitmapResourcePath(kTreeImages));
  if (strip.isNull()) return {};
  std::vector<QIcon> icons;
  // Only whole tiles are cut: a strip 40 pixels wide gives tiles at x = 0, 12 and 24 and drops the
  // last 4 pixels.
  for (int x = 0; x + kTreeImageSize.width() <= strip.width(); x += kTreeImageSize.width()) {
    QPixmap image = QPixmap::fromImage(strip.copy(QRect(QPoint(x, 0), kTreeImageSize)));
    // Black pixels become transparent.
    image.setMask(image.createMaskFromColor(Qt::black));
    icons.emplace_back(image);
  }
  return icons;
}

}  // namespace

MainDialog::MainDialog(ShellServices services, std::vector<std::string> drivePaths, QWidget *parent)
    : QDialog(parent),
      services_(std::move(services)),
      drivePaths_(std::move(drivePaths)),
      treeImages_(LoadTreeImages()),
      background_(BitmapResourcePath(kBackgroundPicture)) {
  setWindowIcon(QIcon(BitmapResourcePath(kIcon)));
  setWindowTitle(FromUtf8(texts::kCaption));
  // 401 by 151 dialog units come to 601 by 245 pixels.
  setFixedSize(DialogUnitsX(401), DialogUnitsY(151));
  QFont dialogFont = font();
  // An 11-pixel base font, which FitLabelText may shrink for each label.
  dialogFont.setPixelSize(11);
  setFont(dialogFont);
  BuildControls();
  // Each language's action carries kFirstLanguageCommand plus its index as data; the third
  // language, for example, carries 32773.
  for (int i = 0; i < kLanguageCount; ++i) {
    QAction *action = languageMenu_.addAction(FromUtf8(texts::kLanguageMenuLabels[static_cast<std::size_t>(i)]));
    action->setData(kFirstLanguageCommand + i);
  }
  // Every page except the destination one starts hidden.
  ShowPassControls(false);
  ShowModePage(false);
  ShowRangeControls(false);
  driveTree_->hide();
  information_->hide();
  // The window starts with no stop pending; EndDialog and a refused host set it.
  state_.stopRequested = false;
}

MainDialog::~MainDialog() = default;

void MainDialog::BuildControls() {
  folderBox_ = new QLineEdit(this);
  folderBox_->setObjectName(QString::number(kIdFolderBox));
  folderBox_->setGeometry(DialogRect(16, 74, 166, 12));
  folderBox_->setReadOnly(true);
  // The position is given in dialog units, followed by the picture number that LoadBitmap takes.
  chooseFolder_ = AddPictureButton(kIdChooseFolder, 193, 72, 191);
  prompt_ = AddLabel(kIdPrompt, 23, 36, 169, 8);
  BuildModeChoices();

  driveTree_ = new QTreeWidget(this);
  driveTree_->setObjectName(QString::number(kIdDrives));
  driveTree_->setGeometry(DialogRect(6, 40, 144, 74));
  driveTree_->setHeaderHidden(true);
  driveTree_->setRootIsDecorated(true);
  // Tree icons use the strip's 12 by 10 tile size.
  driveTree_->setIconSize(kTreeImageSize);
  QPalette treeColors = driveTree_->palette();
  treeColors.setColor(QPalette::Base, kTreeBackground);
  driveTree_->setPalette(treeColors);
  // Any change of the current item, including a change to none, goes to OnSelectionChanged.
  connect(driveTree_, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });

  information_ = new QListWidget(this);
  information_->setObjectName(QString::number(kIdInformation));
  information_->setGeometry(DialogRect(158, 40, 108, 74));
  // With sorting on, information lines show in sorted order rather than in the order they were
  // added.
  information_->setSortingEnabled(true);
  information_->setSelectionMode(QAbstractItemView::NoSelection);

  rangeStartLabel_ = AddLabel(kIdRangeStartLabel, 284, 46, 64, 12);
  rangeStart_ = new QLineEdit(this);
  rangeStart_->setObjectName(QString::number(kIdRangeStart));
  rangeStart_->setGeometry(DialogRect(284, 61, 58, 12));
  rangeEndLabel_ = AddLabel(kIdRangeEndLabel, 284, 79, 57, 12);
  rangeEnd_ = new QLineEdit(this);
  rangeEnd_->setObjectName(QString::number(kIdRangeEnd));
  rangeEnd_->setGeometry(DialogRect(284, 91, 59, 12));

  progress_ = new ShadedProgressCtrl(this);
  progress_->setObjectName(QString::number(kIdProgress));
  progress_->setGeometry(DialogRect(15, 55, 220, 7));
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->SetBarColor(kBarColor);

  status_ = new QPlainTextEdit(this);
  status_->setObjectName(QString::number(kIdStatus));
  status_->setGeometry(DialogRect(278, 40, 116, 73));
  status_->setReadOnly(true);
  status_->setLineWrapMode(QPlainTextEdit::NoWrap);

  next_ = AddPictureButton(kIdNext, 117, 123, 145);
  stop_ = AddPictureButton(kIdStop, 188, 126, 153);
  about_ = AddPictureButton(kIdAbout, 266, 119, 177);
  languageButton_ = AddPictureButton(kIdLanguage, 318, 119, 148);
  help_ = AddPictureButton(kIdHelp, 364, 119, 150);
  connect(next_, &QPushButton::clicked, this, &MainDialog::OnNext);
  connect(stop_, &QPushButton::clicked, this, &MainDialog::OnStopPass);
  connect(about_, &QPushButton::clicked, this, &MainDialog::OnAbout);
  connect(languageButton_, &QPushButton::clicked, this, &MainDialog::OnLanguageButton);
  connect(help_, &QPushButton::clicked, this, &MainDialog::OnHelp);
  connect(chooseFolder_, &QPushButton::clicked, this, &MainDialog::OnChooseFolder);
}

// The mode page is a list of choices; a pass reads the disk the way the
// ticked one says.
void MainDialog::BuildModeChoices() {
  struct Layout {
    int boxId, textId, x, y;
    Mode mode;
  };
  const Layout layouts[] = {
      {kIdNormalBox, kIdNormalText, 22, 46, Mode::kNormal},
      {kIdSafeBox, kIdSafeText, 23, 87, Mode::kSafe},
      {kIdThoroughBox, kIdThoroughText, 23, 107, Mode::kThorough},
  };
  for (const Layout &layout : layouts) {
    auto *box = new QCheckBox(this);
    box->setObjectName(QString::number(layout.boxId));
    box->setGeometry(DialogRect(layout.x, layout.y, 8, 8));
    ColorLabel *text = AddLabel(layout.textId, 35, layout.y, 249, 8);
    // The index this box will have in modeChoices_, captured so that its click reports its own
    // position.
    const int choice = static_cast<int>(modeChoices_.size());
    connect(box, &QCheckBox::clicked, this, [this, choice] { OnModeChoice(choice); });
    modeChoices_.push_back({box, text, layout.mode});
  }
  // The first choice, Normal, starts ticked, matching mode_'s initial kNormal.
  modeChoices_.front().box->setChecked(true);
}

CHoverButton *MainDialog::AddPictureButton(int id, int x, int y, int picture) {
  auto *button = new CHoverButton(this);
  button->setObjectName(QString::number(id));
  // Keeps each button from becoming the default button when it takes focus.
  button->setAutoDefault(false);
  button->move(DialogUnitsX(x), DialogUnitsY(y));
  button->LoadBitmap(picture);
  return button;
}

ColorLabel *MainDialog::AddLabel(int id, int x, int y, int width, int height) {
  auto *label = new ColorLabel(this);
  label->setObjectName(QString::number(id));
  label->setGeometry(DialogRect(x, y, width, height));
  label->SetLabelTextColor(SystemColor(SysColor::kInfoText));
  label->SetLabelBkColor(kLabelBackground);
  return label;
}

// Null when no child carries that id as its object name.
QWidget *MainDialog::Control(int id) const { return findChild<QWidget *>(QString::number(id)); }

std::optional<int> MainDialog::Start() {
  // A legacy host gets a refusal, a stop flag and exit code 0 before anything is read.
  if (services_.hostFamily() == HostFamily::kLegacy) {
    services_.messageBox(this, texts::kProgramTitle, texts::kHostRefused, MessageButtons::kOk);
    state_.stopRequested = true;
    return 0;
  }
  const SettingsPathResult settingsPath = SettingsFilePath();
  if (!settingsPath.ok || !SettingsFileExists(settingsPath.path)) {
    // The language has not been read yet, so the message is in English; the exit code is 2.
    services_.messageBox(this, texts::kSettingsCaption, PickText(texts::kMissingFile, kEnglish), MessageButtons::kOk);
    return kExitSettingsMissing;
  }
  SettingsRecord record = MakeDefaultSettingsRecord();
  // An unreadable record falls back to the defaults.
  if (!ReadSettingsRecord(settingsPath.path, record)) record = MakeDefaultSettingsRecord();
  language_ = LanguageOf(record);
  const FolderResult folder = InstallFolderOf(record);
  // A folder that cannot be found becomes empty, which the check below treats as Splash missing,
  // giving exit code 1.
  installFolder_ = folder.ok ? folder.folder : std::string();

  const ProgramPath splash = ProgramFilePath(installFolder_, kSplashProgram);
  if (!splash.ok || installFolder_.empty() || !ProgramFileReadable(splash.path)) {
    ShowMissingFile();
    return kExitProgramMissing;
  }
  // Splash is started with an empty argument string and given kSplashPauseMs, 3500 ms, before the
  // window goes on.
  services_.startProgram(splash.path, "");
  services_.sleep(kSplashPauseMs);

  // A missing picture strip is only reported, and the start goes on.
  if (treeImages_.empty()) services_.messageBox(this, texts::kProgramTitle, texts::kImageListProblem, MessageButtons::kOk);
  ApplyStartTexts();
  // Returning nothing means main goes on to exec the window.
  return std::nullopt;
}

namespace {

// A label's text in a smaller font, down to a legible size, when the
// language's text is wider than the label.
void FitLabelText(QLabel *label) {
  constexpr int kSmallestPixels = 8;
  QFont fitted = label->font();
  // Shrinks the font one pixel at a time and stops at 8 even if the text is still wider: an
  // 11-pixel label whose text first fits at 9 pixels ends at 9.
  while (QFontMetrics(fitted).horizontalAdvance(label->text()) > label->width() &&
         fitted.pixelSize() > kSmallestPixels)
    fitted.setPixelSize(fitted.pixelSize() - 1);
  label->setFont(fitted);
}

// Normal mode and any value not listed fall through to the normal text.
const MessageTable &ModeText(MainDialog::Mode mode) {
  switch (mode) {
    case MainDialog::Mode::kSafe:
      return texts::kSafeModeText;
    case MainDialog::Mode::kThorough:
      return texts::kThoroughModeText;
    case MainDialog::Mode::kNormal:
      break;
  }
  return texts::kNormalModeText;
}

}  // namespace

// Labels keep the language of the start; tool tips follow every change.
void MainDialog::ApplyStartTexts() {
  prompt_->setText(FromUtf8(PickText(texts::kDestinationPrompt, language_)));
  for (const ModeChoice &choice : modeChoices_) {
    choice.text->setText(FromUtf8(PickText(ModeText(choice.mode), language_)));
  }
  rangeStartLabel_->setText(FromUtf8(PickText(texts::kFirstSectorLabel, language_)));
  rangeEndLabel_->setText(FromUtf8(PickText(texts::kSectorCountLabel, language_)));
  // Runs after the texts are set, over every ColorLabel child, the mode texts included.
  for (ColorLabel *label : findChildren<ColorLabel *>()) FitLabelText(label);
  // The Browse tip is not translated; the About button shows the program's caption.
  chooseFolder_->SetToolTipText(QStringLiteral("Browse"));
  about_->SetToolTipText(FromUtf8(texts::kCaption));
  SetToolTips();
}

void MainDialog::SetToolTips() {
  stop_->SetToolTipText(FromUtf8(PickText(texts::kStopTip, language_)));
  next_->SetToolTipText(FromUtf8(PickText(texts::kStartTip, language_)));
  languageButton_->SetToolTipText(FromUtf8(PickText(texts::kLanguageTip, language_)));
  help_->SetToolTipText(FromUtf8(PickText(texts::kHelpTip, language_)));
}

void MainDialog::ShowMissingFile() {
  // Unlike the check in Start, this runs after language_ has been read and uses it.
  services_.messageBox(this, texts::kSettingsCaption, PickText(texts::kMissingFile, language_), MessageButtons::kOk);
}

void MainDialog::paintEvent(QPaintEvent *) {
  if (background_.isNull()) return;
  QPainter painter(this);
  painter.drawTiledPixmap(rect(), background_);
}

// The close box, Enter and Escape end the program; a running pass finds
// stopRequested set before its next block.
void MainDialog::EndDialog(int exitCode) {
  state_.stopRequested = true;
  exitCode_ = exitCode;
  // The dialog result is always Accepted; the real exit code travels in exitCode_ for ExitCode.
  done(QDialog::Accepted);
}

void MainDialog::closeEvent(QCloseEvent *event) {
  // Closing keeps whatever exit code is already stored.
  EndDialog(exitCode_);
  QDialog::closeEvent(event);
}

void MainDialog::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return and Enter end the program just as Escape does, with the stored exit code.
      EndDialog(exitCode_);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// Linux windows have no system menu to add to: the About item sits in the
// window's context menu (a right click on the background).
void MainDialog::contextMenuEvent(QContextMenuEvent *event) {
  // A fresh menu is built each time; exec blocks until it closes, and its About action opens the
  // small About box through OnSmallAbout.
  QMenu menu(this);
  QAction *about = menu.addAction(FromUtf8(texts::kAboutMenuItem));
  connect(about, &QAction::triggered, this, &MainDialog::OnSmallAbout);
  menu.exec(event->globalPos());
}

}  // namespace orlamo
