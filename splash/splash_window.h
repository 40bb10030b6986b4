#pragma once
// The splash picture: a borderless window centred in the screen's work
// area, fading in tick by tick; after the last tick the program ends.

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "splash/fade_sequence.h"

namespace orlamo {

class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  // Called with the exit code when the fade ends.
  using Finish = std::function<void(int exitCode)>;
  static constexpr int kExitCode = 1;

  explicit SplashWindow(QWidget *owner = nullptr);

  // Starts the fade timer; the first tick comes one tick period later.
  void StartFade();
  void SetFinish(Finish finish) { finish_ = std::move(finish); }
  int Ticks() const { return ticks_; }
  bool Finished() const { return finished_; }

 public slots:
  void OnFadeTick();

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void ScheduleNextTick();

  QPixmap picture_;
  FadeSequence fade_;
  QTimer timer_;
  QElapsedTimer clock_;
  Finish finish_;
  int ticks_ = 0;
  bool finished_ = false;
};

}  // namespace orlamo
