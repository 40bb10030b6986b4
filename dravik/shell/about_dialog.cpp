/*
 * Builds the frameless About box at fixed dialog-unit positions and paints its picture tiled
 * behind the controls. Prepare must run before the box is shown: it repairs or reads the settings
 * file, sets language_, and only then fills the scrolling text and the link.
 */
#include "dravik/shell/about_dialog.h"

#include <QPainter>
#include <QPushButton>

#include "common/about_text.h"
#include "common/message_tables.h"
#include "common/settings_file.h"
#include "dravik/controls/bitmap_colors.h"
#include "dravik/controls/link_static.h"
#include "dravik/controls/scroll_hot_static.h"
#include "dravik/shell/dialog_units.h"
#include "dravik/shell/qt_text.h"

namespace orlamo {
namespace {

constexpr int kBackgroundPicture = 188;
constexpr int kTitleOffset = 12;
constexpr int kExitRepairFailed = 1;

}  // namespace

AboutDialog::AboutDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), background_(BitmapResourcePath(kBackgroundPicture)) {
  // 318 by 267 dialog units come to 477 by 433 pixels.
  setFixedSize(DialogUnitsX(318), DialogUnitsY(267));
  scroll_ = new CScrollHotStatic(this);
  scroll_->setObjectName(QStringLiteral("1092"));
  scroll_->setGeometry(DialogRect(0, 0, 318, 146));
  link_ = new LinkStatic(this);
  link_->setObjectName(QStringLiteral("1091"));
  link_->setGeometry(DialogRect(0, 149, 129, 8));
  link_->setText(LinkStatic::VendorAddress());
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("1004"));
  ok_->setGeometry(DialogRect(265, 190, 45, 14));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

std::optional<int> AboutDialog::Prepare(const MessageSink &sink) {
  // No language has been read yet: the messages are in English, the
  // language of the default record.
  const std::string_view missing = PickText(texts::kMissingFile, kEnglish);
  const SettingsPathResult path = SettingsFilePath();
  if (!path.ok) {
    // Without a path nothing can be repaired, so Prepare returns exit code 1.
    sink(texts::kSettingsCaption, path.error);
    return kExitRepairFailed;
  }
  SettingsRecord record = MakeDefaultSettingsRecord();
  // A missing file and one that fails its check are treated alike and the default record is
  // written; if even that fails, the same message shows twice and Prepare returns exit code 1.
  if (!SettingsFileExists(path.path) || !CheckSettingsFile(path.path)) {
    sink(texts::kSettingsCaption, missing);
    if (!WriteSettingsRecord(path.path, record).ok()) {
      sink(texts::kSettingsCaption, missing);
      return kExitRepairFailed;
    }
  } else if (!ReadSettingsRecord(path.path, record)) {
    record = MakeDefaultSettingsRecord();
  }
  language_ = LanguageOf(record);
  FillText();
  return std::nullopt;
}

void AboutDialog::FillText() {
  scroll_->AddLine(FromUtf8(PickText(texts::kAboutTitle, language_)), LinkStatic::VendorAddress(), kTitleOffset);
  scroll_->AddLine(FromUtf8(PickText(texts::kAboutBlank, language_)));
  scroll_->AddLine(FromUtf8(PickText(texts::kAboutDescription, language_)));
  link_->SetURL(QStringLiteral("C"));
  link_->SetUnderline(LinkStatic::kUnderlineAlways);
}

void AboutDialog::paintEvent(QPaintEvent *) {
  // Without the picture only the default background is drawn.
  if (background_.isNull()) return;
  QPainter painter(this);
  painter.drawTiledPixmap(rect(), background_);
}

}  // namespace orlamo
