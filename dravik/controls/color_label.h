#pragma once
// A static text painted in its own text and background colours.

#include <QColor>
#include <QLabel>

namespace orlamo {

class ColorLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ColorLabel(QWidget *parent = nullptr);

  // An invalid colour (QColor()) stands for the system default: button text
  // for the text, button face for the background.
  void SetLabelTextColor(const QColor &color);
  void SetLabelBkColor(const QColor &color);

  QColor LabelTextColor() const { return textColor_; }
  QColor LabelBkColor() const { return bkColor_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QColor textColor_;
  QColor bkColor_;
};

}  // namespace orlamo
