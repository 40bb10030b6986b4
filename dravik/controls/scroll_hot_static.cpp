/*
 * Draws all lines into an off-screen pixmap on each paint and copies one band of it into the
 * widget, at offsets from ScrollState. The timer advances that state one pixel per tick. The first
 * mouse move during scrolling pauses it; later moves mark the link line under the cursor. Leaving
 * the control resumes scrolling at a faster tick and clears the marks. A left release on a hot
 * line hands its link to the opener and marks the line visited on success.
 */
#include "dravik/controls/scroll_hot_static.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "dravik/controls/system_colors.h"

namespace orlamo {

CScrollHotStatic::CScrollHotStatic(QWidget *parent)
    : QLabel(parent), opener_([](const QUrl &url) { return QDesktopServices::openUrl(url); }) {
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  // paintEvent fills every pixel itself, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&timer_, &QTimer::timeout, this, &CScrollHotStatic::OnTimer);
}

void CScrollHotStatic::AddLine(const QString &text, const QString &link, int x) {
  // Lines are drawn and hit-tested in insertion order; line i occupies the band starting at i *
  // lineHeight_.
  lines_.push_back(ScrollLine{text, link, x, false, false});
  update();
}

void CScrollHotStatic::showEvent(QShowEvent *event) {
  // On the first call with a positive height, Normalize puts the block just below the bottom edge.
  state_.Normalize(height());
  if (!timerStarted_) {
    timerStarted_ = true;
    // The timer is started only on the first show; it repeats every kFirstTickMs until stopped,
    // and leaveEvent restarts it at kRestartTickMs.
    timer_.start(kFirstTickMs);
  }
  QLabel::showEvent(event);
}

void CScrollHotStatic::resizeEvent(QResizeEvent *event) {
  // Ends a finished pass against the new height; the offsets themselves are not rescaled.
  state_.Normalize(height());
  QLabel::resizeEvent(event);
}

void CScrollHotStatic::OnTimer() {
  state_.Advance();
  state_.Normalize(height());
  // repaint() draws at once rather than queueing a paint as update() would.
  repaint();
}

QColor CScrollHotStatic::LineColor(const ScrollLine &line) const {
  if (line.link.isEmpty()) return QColor(kTextColor);
  if (line.hot) return QColor(kHoverColor);
  return QColor(line.visited ? kVisitedColor : kLinkColor);
}

void CScrollHotStatic::paintEvent(QPaintEvent *) {
  const QColor face = SystemColor(SysColor::kBtnFace);
  // The line height follows the application's default font, not the
  // control's, so the line bands stay the same whatever font is set.
  lineHeight_ = QFontMetrics(QApplication::font()).height();

  // The text is drawn from y 0 into a pixmap the size of the widget, so only content within one
  // widget height can scroll into view.
  QPixmap surface(size());
  surface.fill(face);
  {
    QPainter text(&surface);
    QFont underline = font();
    underline.setUnderline(true);
    int y = 0;
    for (const ScrollLine &line : lines_) {
      text.setFont(line.link.isEmpty() ? font() : underline);
      text.setPen(LineColor(line));
      // Each box runs from the line's x to the right edge and down to the bottom. Wrapped text can
      // therefore spill into later bands, while y advances by one line height regardless.
      const QRect box(line.x, y, width() - line.x, height() - y);
      text.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line.text);
      y += lineHeight_;
    }
  }

  QPainter painter(this);
  painter.fillRect(rect(), face);
  // Example, height 100: sliding in with Top 70 copies pixmap rows 0..29 to widget rows 70..99.
  // Sliding out with Source 40 copies rows 40..99 to widget rows 0..59.
  const int rows = state_.CopyHeight(height());
  // Zero rows happens at the start of sliding in, when Top equals the height; only the face colour
  // shows.
  if (rows <= 0) return;
  painter.drawPixmap(QPoint(0, state_.Top()), surface,
                     QRect(0, state_.Source(), width(), rows));
}

void CScrollHotStatic::mouseMoveEvent(QMouseEvent *event) {
  // While scrolling, a move only pauses; hot marking starts with the next move, once the text is
  // still.
  if (state_.Running()) {
    timer_.stop();
    state_.SetRunning(false);
    return;
  }
  MarkHotLine(event->position().toPoint().y());
}

void CScrollHotStatic::MarkHotLine(int mouseY) {
  // Undoes the copy offset to get a pixmap row. With Top 0 and Source 40, mouse y 10 is row 50,
  // which is band 2 for a line height of 20.
  const int contentY = mouseY - state_.Top() + state_.Source();
  bool anyHot = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    ScrollLine &line = lines_[i];
    const int bandTop = static_cast<int>(i) * lineHeight_;
    // lineHeight_ is -1 until the first paint, so nothing can be hot before then; lines without a
    // link are never hot.
    line.hot = lineHeight_ > 0 && !line.link.isEmpty() && contentY >= bandTop &&
               contentY < bandTop + lineHeight_;
    anyHot = anyHot || line.hot;
  }
  setCursor(anyHot ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // Repaints on every move, even when the hot line did not change.
  repaint();
}

void CScrollHotStatic::ClearHot() {
  for (ScrollLine &line : lines_) line.hot = false;
}

void CScrollHotStatic::leaveEvent(QEvent *event) {
  // Resumes scrolling and restarts the timer at kRestartTickMs. The cleared marks are not
  // repainted here; the next tick's repaint shows them.
  state_.SetRunning(true);
  timer_.start(kRestartTickMs);
  setCursor(Qt::ArrowCursor);
  ClearHot();
  QLabel::leaveEvent(event);
}

void CScrollHotStatic::mouseReleaseEvent(QMouseEvent *event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    OnClicked();
  }
}

// Opens the first hot line only; bands do not overlap, so MarkHotLine leaves at most one hot.
// QUrl::fromUserInput also accepts bare host names.
void CScrollHotStatic::OnClicked() {
  for (ScrollLine &line : lines_) {
    if (!line.hot) continue;
    if (!opener_(QUrl::fromUserInput(line.link))) {
      // On failure the line stays unvisited and clicked_ is not set.
      QApplication::beep();
      return;
    }
    // clicked_ stays true once any link has opened.
    clicked_ = true;
    line.visited = true;
    repaint();
    return;
  }
}

}  // namespace orlamo
