#pragma once
// A progress bar painted as a raised, shaded bar in one base colour.

#include <QProgressBar>

#include "dravik/controls/shade_colors.h"

namespace orlamo {

class ShadedProgressCtrl : public QProgressBar {
  Q_OBJECT

 public:
  explicit ShadedProgressCtrl(QWidget *parent = nullptr);

  // Derives the light and dark shades from the colour and repaints at once.
  void SetBarColor(const QColor &color);
  const ShadeColors &Colors() const { return colors_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int FilledExtent(int length) const;
  void PaintHorizontal(class QImage &surface) const;
  void PaintVertical(class QImage &surface) const;

  ShadeColors colors_;
};

}  // namespace orlamo
