/*
 * Each call builds and runs its own modal box over the captured parent, and returns only after
 * that box is closed.
 */
#include "help/help_message_box.h"

#include <QMessageBox>

namespace orlamo::help {

HelpMessageBox ModalHelpMessageBox(QWidget *parent) {
  return [parent](const QString &text, bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::NoIcon, QString::fromLatin1(kProgramName), text,
                    QMessageBox::Ok, parent);
    box.exec();
  };
}

}  // namespace orlamo::help
