/*
 * Builds a fixed-size dialog whose children are all placed in dialog units: an icon label with a
 * bitmap scaled to fit the label, a plain-text product name, and a default OK button wired to
 * accept(). Each child is parented to the dialog, so Qt deletes them together and nothing needs
 * freeing by hand.
 */
#include "dravik/shell/small_about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "common/about_text.h"
#include "dravik/controls/bitmap_colors.h"
#include "dravik/shell/dialog_units.h"
#include "dravik/shell/qt_text.h"

namespace orlamo {

SmallAboutDialog::SmallAboutDialog(QWidget *owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("About Tekvora OrlamoRecovery"));
  setFixedSize(DialogUnitsX(299), DialogUnitsY(116));
  auto *icon = new QLabel(this);
  icon->setGeometry(DialogRect(11, 17, 20, 20));
  icon->setPixmap(QPixmap(BitmapResourcePath(128)).scaled(icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  auto *name = new QLabel(FromUtf8(texts::kProductName), this);
  name->setTextFormat(Qt::PlainText);
  name->setGeometry(DialogRect(40, 10, 119, 8));
  auto *ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(DialogRect(242, 7, 50, 14));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace orlamo
