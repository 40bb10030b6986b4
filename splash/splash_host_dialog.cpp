/*
 * Builds a borderless, input-transparent dialog at the screen's top left, 264 × 121 from integer
 * division of the dialog units, tiling resource 136 over itself and owning the fading picture
 * window.
 */
#include "splash/splash_host_dialog.h"

#include <QIcon>
#include <QPainter>

#include "splash/splash_window.h"

namespace orlamo {
namespace {

constexpr int kBackground = 136;
// 176 x 75 dialog units of an 8-point dialog font.
constexpr QSize kHostSize(176 * 6 / 4, 75 * 13 / 8);

}  // namespace

SplashHostDialog::SplashHostDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTransparentForInput),
      background_(QStringLiteral(":/bitmaps/%1.png").arg(kBackground)) {
  setWindowIcon(QIcon(QStringLiteral(":/bitmaps/128.png")));
  setFixedSize(kHostSize);
  move(0, 0);
  picture_ = new SplashWindow(this);
  // The fade clock starts here, before the dialog itself is shown.
  picture_->StartFade();
  picture_->show();
}

SplashHostDialog::~SplashHostDialog() = default;

void SplashHostDialog::paintEvent(QPaintEvent *) {
  if (background_.isNull()) return;
  QPainter painter(this);
  painter.drawTiledPixmap(rect(), background_);
}

}  // namespace orlamo
