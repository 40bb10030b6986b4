#pragma once
// A box of text lines sliding upwards through the control in an endless
// loop. Lines may carry a link target; scrolling pauses under the mouse.

#include <QColor>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <vector>

#include "dravik/controls/scroll_state.h"

namespace orlamo {

struct ScrollLine {
  QString text;
  QString link;  // empty: no link
  int x = 0;     // pixels from the left edge
  bool hot = false;
  bool visited = false;
};

class CScrollHotStatic : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kFirstTickMs = 30;
  static constexpr int kRestartTickMs = 10;

  static constexpr QRgb kLinkColor = qRgb(0, 0, 255);
  static constexpr QRgb kVisitedColor = qRgb(128, 0, 128);
  static constexpr QRgb kHoverColor = qRgb(255, 0, 0);
  static constexpr QRgb kTextColor = qRgb(0, 0, 0);

  using Opener = std::function<bool(const QUrl &)>;

  explicit CScrollHotStatic(QWidget *parent = nullptr);

  void AddLine(const QString &text, const QString &link = QString(), int x = 0);

  const std::vector<ScrollLine> &Lines() const { return lines_; }
  const ScrollState &State() const { return state_; }
  int LineHeight() const { return lineHeight_; }
  bool Clicked() const { return clicked_; }
  bool TimerActive() const { return timer_.isActive(); }
  int TimerInterval() const { return timer_.interval(); }

  void SetOpener(Opener opener) { opener_ = std::move(opener); }

 public slots:
  // One step of the scroll: moves the text one pixel when running and
  // repaints at once.
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  void MarkHotLine(int mouseY);
  void ClearHot();
  void OnClicked();
  QColor LineColor(const ScrollLine &line) const;

  std::vector<ScrollLine> lines_;
  ScrollState state_;
  QTimer timer_;
  bool timerStarted_ = false;
  bool clicked_ = false;
  int lineHeight_ = -1;
  Opener opener_;
};

}  // namespace orlamo
