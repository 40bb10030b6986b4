#pragma once
// The splash program's own window: a small borderless picture with the
// slogan in the top left corner of the screen. It owns the picture window.

#include <QDialog>
#include <QPixmap>

namespace orlamo {

class SplashWindow;

class SplashHostDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SplashHostDialog(QWidget *parent = nullptr);
  ~SplashHostDialog() override;

  SplashWindow *Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QPixmap background_;
  SplashWindow *picture_ = nullptr;
};

}  // namespace orlamo
