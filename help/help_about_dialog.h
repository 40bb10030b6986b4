#pragma once
// The viewer's small About box.

#include <QDialog>

namespace orlamo::help {

class HelpAboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HelpAboutDialog(QWidget *parent = nullptr);
};

}  // namespace orlamo::help
