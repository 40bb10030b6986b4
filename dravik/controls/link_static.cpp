/*
 * Draws a QLabel as a text link whose colour and underline follow its hover and visited state, and
 * opens the vendor address through the launcher on a left click. The first mouse move of a hover
 * sets the hover state and starts a short repeating timer. Each tick asks the cursor probe where
 * the mouse is and ends the hover once it is outside; the class overrides no leave event. The
 * first show fills in empty text and sizes the control to it. A click stores the launch result in
 * the visited flag, and on failure beeps and passes the shell-style error text to the reporter.
 */
#include "dravik/controls/link_static.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include "dravik/controls/hyperlink_error.h"
#include "dravik/controls/system_colors.h"

namespace orlamo {

// A function-local static: the string is built on the first call, and every caller gets a
// reference to that one object.
const QString &LinkStatic::VendorAddress() {
  static const QString address = QStringLiteral("https://www.tekvora.example/orlamo-recovery/");
  return address;
}

// By default the probe reads the real cursor position and the reporter shows a warning box titled
// with the application name. SetCursorProbe and SetErrorReporter replace them.
LinkStatic::LinkStatic(QWidget *parent)
    : QLabel(parent),
      cursorProbe_([] { return QCursor::pos(); }),
      reportError_([this](const QString &text) {
        QMessageBox::warning(this, QCoreApplication::applicationName(), text);
      }) {
  // Mouse tracking delivers mouseMoveEvent with no button held, and that event is what starts the
  // hover state.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  // The tool tip is the vendor address, not url_; SetURL sets the same value again.
  setToolTip(VendorAddress());
  // Only the interval is set here. The first mouse move of a hover starts the timer, and OnTimer
  // stops it once the cursor is outside.
  leaveTimer_.setInterval(kLeaveCheckMs);
  connect(&leaveTimer_, &QTimer::timeout, this, &LinkStatic::OnTimer);
}

void LinkStatic::SetURL(const QString &url) {
  url_ = url;
  // AdjustToFit measures text(), not the new url_. It does nothing while adjustToFit_ is false.
  AdjustToFit();
  setToolTip(VendorAddress());
}

void LinkStatic::SetVisited(bool visited) {
  visited_ = visited;
  update();
}

// underlined_ is recomputed only when the mode changes. Switching to always underlines at once;
// switching to hover or never clears it, even mid-hover, and hover mode sets it again only at the
// next hover start. Any other value acts like never.
void LinkStatic::SetUnderline(int mode) {
  if (mode != underlineMode_) {
    underlined_ = mode == kUnderlineAlways;
    update();
  }
  // Stored after the comparison, so the check above still sees the old mode.
  underlineMode_ = mode;
}

// Hover wins over visited: the hover colour while over_, else the visited colour if visited_, else
// the link colour.
QColor LinkStatic::CurrentTextColor() const {
  if (over_) return QColor(kHoverColor);
  return QColor(visited_ ? kVisitedColor : kLinkColor);
}

// AdjustToFit measures with this font, so the fitted size is the same whether or not the text is
// drawn underlined.
QFont LinkStatic::UnderlineFont() const {
  QFont underline = font();
  underline.setUnderline(true);
  return underline;
}

// Example: old x 10, width 100, wanted width 60. AlignRight gives x = 10 + 100 - 60 = 50, keeping
// the right edge at 110. AlignHCenter gives x = 10 + 40 / 2 = 30. Left alignment keeps x 10.
void LinkStatic::AdjustToFit() {
  if (!adjustToFit_) return;
  const QFontMetrics metrics(UnderlineFont());
  const QMargins margins = contentsMargins();
  // Width is the advance of the whole text plus the side margins; height is one font line plus the
  // top and bottom margins.
  const QSize wanted(metrics.horizontalAdvance(text()) + margins.left() + margins.right(),
                     metrics.height() + margins.top() + margins.bottom());
  const QRect old = geometry();
  const Qt::Alignment align = alignment();
  int x = old.x();
  if (align & Qt::AlignRight) {
    x = old.x() + old.width() - wanted.width();
  } else if (align & Qt::AlignHCenter) {
    x = old.x() + (old.width() - wanted.width()) / 2;
  }
  int y = old.y();
  // Only vertical centring moves y; top and bottom alignment both keep the old top edge.
  if (align & Qt::AlignVCenter) y = old.y() + (old.height() - wanted.height()) / 2;
  setGeometry(QRect(QPoint(x, y), wanted));
}

// fitted_ makes this block run on the first show only; later shows keep whatever text and size the
// control has.
void LinkStatic::showEvent(QShowEvent *event) {
  if (!fitted_) {
    fitted_ = true;
    // Empty text becomes url_, or the vendor address when no URL has been set.
    if (text().isEmpty()) setText(url_.isEmpty() ? VendorAddress() : url_);
    AdjustToFit();
  }
  QLabel::showEvent(event);
}

// Replaces QLabel's drawing entirely: a button-face background, then the text in the state colour,
// with the underline font only while underlined_.
void LinkStatic::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), SystemColor(SysColor::kBtnFace));
  // With no text, only the background is painted.
  if (text().isEmpty()) return;
  painter.setFont(underlined_ ? UnderlineFont() : font());
  painter.setPen(CurrentTextColor());
  painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

// Only the first move of a hover does any work; later moves while over_ just pass through to
// QLabel.
void LinkStatic::mouseMoveEvent(QMouseEvent *event) {
  if (!over_) {
    over_ = true;
    if (underlineMode_ == kUnderlineHover) underlined_ = true;
    update();
    // The timer now polls every kLeaveCheckMs until OnTimer sees the cursor outside.
    leaveTimer_.start();
  }
  QLabel::mouseMoveEvent(event);
}

void LinkStatic::OnTimer() {
  // The probe returns global coordinates, so they are mapped into the widget first. Example:
  // widget at global (200,100) and cursor at (205,103) give local (5,3), which is inside, so the
  // hover stays.
  if (rect().contains(mapFromGlobal(cursorProbe_()))) return;
  over_ = false;
  leaveTimer_.stop();
  // In always mode the underline survives leaving; in the other modes it is cleared.
  if (underlineMode_ != kUnderlineAlways) underlined_ = false;
  update();
}

void LinkStatic::mouseReleaseEvent(QMouseEvent *event) {
  QLabel::mouseReleaseEvent(event);
  // QLabel handles the release first. Only a left-button release inside the control counts;
  // releasing outside after a press does nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    OnClicked();
  }
}

void LinkStatic::OnClicked() {
  // over_ is cleared so the next paint uses the visited or link colour. The timer is not stopped
  // here.
  over_ = false;
  // Whatever SetURL stored is replaced, so the launcher always gets the vendor address and URL()
  // reports it afterwards.
  url_ = VendorAddress();
  const int code = launcher_.GotoURL(url_);
  // Codes above 32 count as success. For example, 33 marks the link visited, while 2 clears
  // visited_ even if it was set before.
  visited_ = OpenSucceeded(code);
  update();
  if (visited_) return;
  // Failure path only: beep, then pass the "Unable to open hyperlink:" text for the code to the
  // reporter.
  QApplication::beep();
  reportError_(HyperlinkErrorMessage(code));
}

}  // namespace orlamo
