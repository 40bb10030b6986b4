/*
 * Places every widget at a fixed position given in dialog units and converted by DialogRect. For
 * example, the size of 235 by 55 units becomes 352 by 89 pixels.
 */
#include "help/help_about_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "help/dialog_units.h"

namespace orlamo::help {

HelpAboutDialog::HelpAboutDialog(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About..."));
  setFixedSize(DialogSize(235, 55));
  auto *icon = new QLabel(this);
  icon->setPixmap(QPixmap(QStringLiteral(":/help/147.png")));
  icon->setGeometry(DialogRect(11, 17, 21, 20));
  auto *name = new QLabel(QStringLiteral("Help : VKR"), this);
  name->setObjectName(QStringLiteral("name"));
  name->setGeometry(DialogRect(40, 10, 119, 8));
  auto *line = new QLabel(QStringLiteral("Topic viewer of Tekvora OrlamoRecovery"), this);
  line->setObjectName(QStringLiteral("line"));
  line->setGeometry(DialogRect(40, 25, 130, 8));
  auto *ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(DialogRect(178, 7, 50, 14));
  // As the default button, OK also answers Enter, which accepts and closes the box.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace orlamo::help
