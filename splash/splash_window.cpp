#include "splash/splash_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace orlamo {
namespace {

constexpr int kPicture = 139;

}  // namespace

SplashWindow::SplashWindow(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput),
      picture_(QStringLiteral(":/bitmaps/%1.png").arg(kPicture)),
      finish_([](int code) { QCoreApplication::exit(code); }) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(picture_.size());
  // Centred in the work area of the screen; the owner is not shown yet.
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    QRect area = geometry();
    area.moveCenter(screen->availableGeometry().center());
    move(area.topLeft());
  }
  setWindowOpacity(0.0);
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &SplashWindow::OnFadeTick);
}

void SplashWindow::StartFade() {
  clock_.start();
  ScheduleNextTick();
}

// Each tick keeps to its deadline from the start, so rounding to whole
// milliseconds does not add up over the fade.
void SplashWindow::ScheduleNextTick() {
  const qint64 wait = FadeTickDeadlineMs(ticks_ + 1) - (clock_.isValid() ? clock_.elapsed() : 0);
  timer_.start(static_cast<int>(std::max<qint64>(wait, 0)));
}

void SplashWindow::OnFadeTick() {
  if (finished_) return;
  ticks_ += 1;
  if (!fade_.Tick()) {
    finished_ = true;
    finish_(kExitCode);
    return;
  }
  // Qt keeps a window's opacity in steps of 1/255 and cuts off the rest:
  // aim at the middle of the nearest step.
  setWindowOpacity(std::min(1.0, (std::round(fade_.Opacity() * 255) + 0.5) / 255));
  if (clock_.isValid()) ScheduleNextTick();
}

void SplashWindow::paintEvent(QPaintEvent *) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

}  // namespace orlamo
