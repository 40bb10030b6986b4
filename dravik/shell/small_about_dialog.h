#pragma once
// The small About dialog of the window's context menu: icon, product name, OK.

#include <QDialog>

namespace orlamo {

class SmallAboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SmallAboutDialog(QWidget *owner = nullptr);
};

}  // namespace orlamo
