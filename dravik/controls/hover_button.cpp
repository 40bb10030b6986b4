/*
 * Draws a push button from a horizontal strip of three equal frames: normal, pressed and hover.
 * Loading a strip sets the frame size that sizeHint and paintEvent rely on. The enter and leave
 * events switch the hover flag, and each frame change calls the pause hook, which by default
 * sleeps the user-interface thread.
 */
#include "dravik/controls/hover_button.h"

#include <QImage>
#include <QPainter>
#include <QThread>

#include "dravik/controls/bitmap_colors.h"

namespace orlamo {

namespace {

constexpr int kFrameCount = 3;
enum Frame { kNormalFrame = 0, kPressedFrame = 1, kHoverFrame = 2 };

}  // namespace

CHoverButton::CHoverButton(QWidget *parent)
    : QPushButton(parent),
      pause_([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }) {}

bool CHoverButton::LoadBitmap(int resourceId) {
  return LoadBitmapFile(BitmapResourcePath(resourceId));
}

bool CHoverButton::LoadBitmapFile(const QString &path) {
  const QImage picture(path);
  // A strip narrower than three pixels would leave a frame with no width. A failed load also
  // clears any previous strip.
  if (picture.isNull() || picture.width() < kFrameCount) {
    strip_ = QPixmap();
    frameSize_ = QSize();
    return false;
  }
  strip_ = QPixmap::fromImage(MapTo3DColors(picture));
  // Whole-pixel division: a strip 100 pixels wide gives frames 33 wide, and the last column is
  // never drawn.
  frameSize_ = QSize(picture.width() / kFrameCount, picture.height());
  resize(frameSize_);
  updateGeometry();
  update();
  return true;
}

void CHoverButton::SetToolTipText(const QString &text, bool activate) {
  if (text.isEmpty()) return;
  toolTipText_ = text;
  // With activate false the text is stored but no tooltip is shown.
  setToolTip(activate ? toolTipText_ : QString());
}

void CHoverButton::SetPause(Pause pause) { pause_ = std::move(pause); }

QSize CHoverButton::sizeHint() const {
  return frameSize_.isValid() ? frameSize_ : QPushButton::sizeHint();
}

void CHoverButton::paintEvent(QPaintEvent *) {
  if (strip_.isNull()) return;
  // A disabled button keeps the normal frame, even under the mouse.
  const bool live = isEnabled();
  Frame frame = kNormalFrame;
  if (live && isDown()) {
    // Pauses on every repaint while the button is held down.
    pause_(kPressedPauseMs);
    frame = kPressedFrame;
  } else if (live && hover_) {
    frame = kHoverFrame;
  }
  QPainter painter(this);
  // The source rectangle starts frame widths along the strip; the hover frame of a 33-pixel strip
  // starts at x 66.
  painter.drawPixmap(QPoint(0, 0), strip_,
                     QRect(QPoint(frame * frameSize_.width(), 0), frameSize_));
}

void CHoverButton::enterEvent(QEnterEvent *event) {
  SetHover(true);
  QPushButton::enterEvent(event);
}

void CHoverButton::leaveEvent(QEvent *event) {
  SetHover(false);
  QPushButton::leaveEvent(event);
}

void CHoverButton::SetHover(bool hover) {
  hover_ = hover;
  pause_(kHoverPauseMs);
  update();
}

}  // namespace orlamo
