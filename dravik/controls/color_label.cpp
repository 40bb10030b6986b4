/*
 * Paints a label with its own text and background colours: the setters fall back to system button
 * colours on an invalid colour, and the paint handler draws the whole widget by hand.
 */
#include "dravik/controls/color_label.h"

#include <QPainter>

#include "dravik/controls/system_colors.h"

namespace orlamo {

ColorLabel::ColorLabel(QWidget *parent)
    : QLabel(parent),
      textColor_(SystemColor(SysColor::kBtnText)),
      bkColor_(SystemColor(SysColor::kBtnFace)) {}

void ColorLabel::SetLabelTextColor(const QColor &color) {
  textColor_ = color.isValid() ? color : SystemColor(SysColor::kBtnText);
  update();
}

void ColorLabel::SetLabelBkColor(const QColor &color) {
  bkColor_ = color.isValid() ? color : SystemColor(SysColor::kBtnFace);
  update();
}

// The background fills the whole widget even when the text is empty. The text goes into
// contentsRect so margins are kept, and the alignment, plus word wrap if set, becomes the drawing
// flags.
void ColorLabel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), bkColor_);
  if (text().isEmpty()) return;
  int flags = static_cast<int>(alignment());
  if (wordWrap()) flags |= Qt::TextWordWrap;
  painter.setPen(textColor_);
  painter.drawText(contentsRect(), flags, text());
}

}  // namespace orlamo
