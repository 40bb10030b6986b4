/*
 * Builds a grid of sample controls, including picture buttons, a link, scrolling text, a shaded
 * progress bar driven by a slider and colour labels. It also acts as BmpMenuOwner for its
 * CBmpMenu. The language button opens languageMenu_ through menuWindow_, and the owner callbacks
 * write what happens into the status label. language_ holds the chosen language as a 1-based
 * number: OnCommand sets it and OnInitMenu copies it back into the check marks.
 */
#include "dravik/controls/gallery/gallery_window.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "dravik/controls/bitmap_colors.h"
#include "dravik/controls/color_label.h"
#include "dravik/controls/hover_button.h"
#include "dravik/controls/link_static.h"
#include "dravik/controls/scroll_hot_static.h"
#include "dravik/controls/shaded_progress_ctrl.h"
#include "dravik/controls/system_colors.h"

namespace orlamo {

namespace {

// Language commands are numbered from here in menu order, so "&English" is 2001 and "&Romana" is
// 2006.
constexpr int kFirstLanguageCommand = 2001;
constexpr int kFirstFlagBitmap = 155;

// The label has no parent here; it becomes owned by the window once the grid takes it.
QLabel *Caption(const QString &text) {
  auto *label = new QLabel(text);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

}  // namespace

GalleryWindow::GalleryWindow(QWidget *parent)
    : QWidget(parent), menuWindow_(0, false, QPixmap(), false) {
  setWindowTitle(QStringLiteral("Controls gallery"));
  // The menu is built before the layout, and languageButton_ is still null at this point, so
  // BuildLanguageMenu must not touch the button.
  BuildLanguageMenu();

  auto *grid = new QGridLayout(this);
  grid->setColumnStretch(1, 1);
  int row = 0;

  grid->addWidget(Caption(QStringLiteral("Picture buttons")), row, 0, Qt::AlignTop);
  auto *buttons = new QWidget;
  new QHBoxLayout(buttons);
  AddButton(buttons, 145, QStringLiteral("Next"));
  // The button is kept so the menu can be placed under it and its clicks can be connected below.
  languageButton_ = AddButton(buttons, 148, QStringLiteral("Language"));
  AddButton(buttons, 150, QStringLiteral("Help"));
  AddButton(buttons, 153, QStringLiteral("Exit"));
  AddButton(buttons, 177, QStringLiteral("About"));
  AddButton(buttons, 191, QStringLiteral("Choose the destination folder"));
  buttons->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
  grid->addWidget(buttons, row++, 1);
  connect(languageButton_, &QPushButton::clicked, this, &GalleryWindow::ShowLanguageMenu);

  grid->addWidget(Caption(QStringLiteral("Link")), row, 0);
  auto *linkHolder = new QWidget;
  linkHolder->setMinimumHeight(24);
  auto *link = new LinkStatic(linkHolder);
  link->setText(QStringLiteral("Tekvora on the web"));
  link->move(4, 2);
  link->SetURL(QStringLiteral("C"));
  link->SetUnderline(LinkStatic::kUnderlineAlways);
  grid->addWidget(linkHolder, row++, 1);

  grid->addWidget(Caption(QStringLiteral("Scrolling text")), row, 0, Qt::AlignTop);
  auto *scroll = new CScrollHotStatic;
  scroll->setMinimumSize(320, 90);
  scroll->AddLine(QStringLiteral("Tekvora Orlamo Recovery"), LinkStatic::VendorAddress(), 12);
  scroll->AddLine(QStringLiteral("Recovers the text of lost documents"));
  scroll->AddLine(QStringLiteral("Rest the mouse here to stop the text"));
  scroll->AddLine(QStringLiteral("and click the blue line to visit the site."));
  grid->addWidget(scroll, row++, 1);

  grid->addWidget(Caption(QStringLiteral("Progress bar")), row, 0);
  auto *progressColumn = new QWidget;
  auto *progressLayout = new QVBoxLayout(progressColumn);
  auto *progress = new ShadedProgressCtrl;
  progress->setRange(0, 100);
  progress->setValue(60);
  progress->SetBarColor(QColor(255, 0, 0));
  progress->setMinimumSize(320, 18);
  // The slider starts at the same 60 as the bar, so the two agree before the first move.
  auto *slider = new QSlider(Qt::Horizontal);
  slider->setRange(0, 100);
  slider->setValue(60);
  connect(slider, &QSlider::valueChanged, progress, &QProgressBar::setValue);
  progressLayout->addWidget(progress);
  progressLayout->addWidget(slider);
  grid->addWidget(progressColumn, row++, 1);

  grid->addWidget(Caption(QStringLiteral("Colour labels")), row, 0, Qt::AlignTop);
  auto *labels = new QWidget;
  auto *labelLayout = new QVBoxLayout(labels);
  const QStringList texts{QStringLiteral("Choose the folder for the recovered documents:"),
                          QStringLiteral("From sector:")};
  // Both sample texts get the same info-text colour on a fixed light blue. The last label sets no
  // colour, to show the system defaults.
  for (const QString &text : texts) {
    auto *label = new ColorLabel;
    label->setText(text);
    label->SetLabelTextColor(SystemColor(SysColor::kInfoText));
    label->SetLabelBkColor(QColor(150, 205, 220));
    labelLayout->addWidget(label);
  }
  auto *plain = new ColorLabel;
  plain->setText(QStringLiteral("System default colours"));
  labelLayout->addWidget(plain);
  grid->addWidget(labels, row++, 1);

  status_ = new QLabel(QStringLiteral("Click the globe button for the language menu."));
  grid->addWidget(status_, row++, 0, 1, 2);
}

// The button is fixed to one frame of its strip, and the row's layout takes ownership of it.
CHoverButton *GalleryWindow::AddButton(QWidget *row, int bitmap, const QString &tip) {
  auto *button = new CHoverButton;
  button->LoadBitmap(bitmap);
  button->setFixedSize(button->FrameSize());
  button->SetToolTipText(tip);
  row->layout()->addWidget(button);
  return button;
}

void GalleryWindow::BuildLanguageMenu() {
  const QStringList names{"&English", "&Francais", "&Deutch", "&Italiano", "&Espagniol",
                          "&Romana"};
  for (int i = 0; i < names.size(); ++i) {
    QAction *action = languageMenu_.addAction(names[i]);
    action->setData(kFirstLanguageCommand + i);
    action->setCheckable(true);
    // Checks the action whose 1-based position equals language_; with the start value 1 that is
    // "&English".
    action->setChecked(i + 1 == language_);
    // Flag pictures sit at consecutive resource numbers, one for each language in the same order.
    action->setIcon(QIcon(BitmapResourcePath(kFirstFlagBitmap + i)));
  }
  languageMenu_.addSeparator();
  sampleSubmenu_.setTitle(QStringLiteral("&Sample submenu"));
  // The sample items use the separate ids 3001 to 3003, so OnCommand only reports them and
  // language_ is left alone.
  QAction *plain = sampleSubmenu_.addAction(QStringLiteral("&Plain item"));
  plain->setData(3001);
  QAction *grayed = sampleSubmenu_.addAction(QStringLiteral("&Grayed item"));
  grayed->setData(3002);
  grayed->setEnabled(false);
  QAction *checked = sampleSubmenu_.addAction(QStringLiteral("&Checked item"));
  checked->setData(3003);
  checked->setCheckable(true);
  checked->setChecked(true);
  languageMenu_.addMenu(&sampleSubmenu_);
}

QPoint GalleryWindow::LanguageMenuPoint() const {
  // The bottom-left corner of the button in screen coordinates, so the menu opens just below it.
  return languageButton_->mapToGlobal(QPoint(0, languageButton_->height()));
}

void GalleryWindow::ShowLanguageMenu() {
  const QPoint at = LanguageMenuPoint();
  menuWindow_.TrackPopupMenu(&languageMenu_, at.x(), at.y(), this);
}

void GalleryWindow::OpenLanguageMenuWithoutWaiting() {
  const QPoint at = LanguageMenuPoint();
  // Puts the menu into keyboard mode before Popup, for the --open-menu start-up path.
  menuWindow_.SetModeFlags(CBmpMenu::kKeyboardFlag);
  menuWindow_.Popup(&languageMenu_, at.x(), at.y(), this);
}

void GalleryWindow::Report(const QString &text) { status_->setText(text); }

// Rebuilds the checks from language_ each time it is called. Only top-level checkable actions are
// touched, so the submenu's checked item keeps its own state.
void GalleryWindow::OnInitMenu(QMenu *) {
  const QList<QAction *> actions = languageMenu_.actions();
  for (QAction *action : actions) {
    if (action->isCheckable()) {
      action->setChecked(action->data().toInt() - kFirstLanguageCommand + 1 == language_);
    }
  }
}

void GalleryWindow::OnInitMenuPopup(QMenu *) {}

void GalleryWindow::OnEnterMenuLoop(QMenu *, QWidget *) { Report(QStringLiteral("Menu open")); }

void GalleryWindow::OnMenuSelect(int item, unsigned flags, QMenu *) {
  // The flags are shown in hexadecimal, so 0x80 appears as "flags 0x80".
  Report(QStringLiteral("Selected item %1 (flags 0x%2)").arg(item).arg(flags, 0, 16));
}

MenuCharAnswer GalleryWindow::OnMenuChar(QChar ch, QMenu *) {
  Report(QStringLiteral("No item for '%1'").arg(ch));
  // Returns a default-constructed answer after reporting the character.
  return {};
}

void GalleryWindow::OnCommand(int id) {
  // Only 2001 to 2006 change the language. For example, 2003 sets language_ to 3, and the next
  // OnInitMenu checks "&Deutch". Every id is still reported.
  if (id >= kFirstLanguageCommand && id < kFirstLanguageCommand + 6) {
    language_ = id - kFirstLanguageCommand + 1;
  }
  Report(QStringLiteral("Command %1 chosen").arg(id));
}

void GalleryWindow::OnExitMenuLoop() {}

}  // namespace orlamo
