#include "dravik/controls/shaded_progress_ctrl.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <initializer_list>

#include "dravik/controls/system_colors.h"

namespace orlamo {

namespace {

// Pixel strokes in the manner of the classic line drawing: a line covers its
// start point and stops one pixel before its end point, in either direction.
class StrokeCanvas {
 public:
  explicit StrokeCanvas(QImage &image) : image_(image) {}

  void Pixel(int x, int y, const QColor &color) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    image_.setPixel(x, y, color.rgb());
  }

  // Only horizontal and vertical lines are ever needed here.
  void Line(QPoint from, QPoint to, const QColor &color) {
    const int dx = (to.x() > from.x()) - (to.x() < from.x());
    const int dy = (to.y() > from.y()) - (to.y() < from.y());
    for (QPoint p = from; p != to; p += QPoint(dx, dy)) Pixel(p.x(), p.y(), color);
  }

  void Polyline(std::initializer_list<QPoint> points, const QColor &color) {
    const QPoint *previous = nullptr;
    for (const QPoint &point : points) {
      if (previous) Line(*previous, point, color);
      previous = &point;
    }
  }

 private:
  QImage &image_;
};

}  // namespace

ShadedProgressCtrl::ShadedProgressCtrl(QWidget *parent) : QProgressBar(parent) {
  colors_ = ComputeShadeColors(SystemColor(SysColor::kHighlight),
                               SystemColor(SysColor::k3dDkShadow),
                               SystemColor(SysColor::kBtnShadow));
  setTextVisible(false);
}

void ShadedProgressCtrl::SetBarColor(const QColor &color) {
  colors_ = ComputeShadeColors(color, SystemColor(SysColor::k3dDkShadow),
                               SystemColor(SysColor::kBtnShadow));
  repaint();
}

// Pixels of `length` that the current position fills; equal bounds fill
// nothing, and a position outside the range is held to it.
int ShadedProgressCtrl::FilledExtent(int length) const {
  const int lower = minimum();
  const int upper = maximum();
  if (upper <= lower) return 0;
  const int position = std::clamp(value(), lower, upper);
  return static_cast<int>(static_cast<double>(position - lower) * length /
                          (upper - lower));
}

void ShadedProgressCtrl::paintEvent(QPaintEvent *) {
  QImage surface(size(), QImage::Format_RGB32);
  surface.fill(SystemColor(SysColor::kBtnFace));
  if (orientation() == Qt::Horizontal) {
    PaintHorizontal(surface);
  } else {
    PaintVertical(surface);
  }
  QPainter painter(this);
  painter.drawImage(0, 0, surface);
}

void ShadedProgressCtrl::PaintHorizontal(QImage &surface) const {
  const int a = 0;
  const int b = 0;
  const int c = FilledExtent(width());
  const int d = height();
  if (a == c) return;
  const ShadeColors &k = colors_;
  {
    QPainter fill(&surface);
    fill.fillRect(QRect(a, b, c - a, d - b), k.light3);
  }
  StrokeCanvas s(surface);
  s.Line({a + 2, d - 4}, {c - 2, d - 4}, k.light1);
  s.Line({a + 2, b + 2}, {c - 2, b + 2}, k.light1);
  s.Pixel(a + 1, d - 3, k.light1);
  s.Pixel(a + 1, b + 1, k.light1);

  s.Polyline({{a + 2, d - 5}, {c - 3, d - 5}, {c - 3, b + 3}, {a + 1, b + 3}}, k.light2);
  s.Pixel(a + 1, d - 4, k.light2);
  s.Pixel(a + 1, b + 2, k.light2);

  s.Polyline({{a, d - 1}, {a, b}, {a + 2, b}}, k.base);
  s.Pixel(a + 1, d - 2, k.base);
  s.Line({a + 2, d - 3}, {c - 2, d - 3}, k.base);
  s.Line({a + 2, b + 1}, {c - 1, b + 1}, k.base);

  s.Polyline({{a + 2, d - 2}, {c - 2, d - 2}, {c - 2, b + 1}}, k.dark1);
  s.Line({a + 2, b}, {c, b}, k.dark1);
  s.Pixel(a + 1, d - 1, k.dark1);

  s.Polyline({{a + 2, d - 1}, {c - 1, d - 1}, {c - 1, b}}, k.dark2);

  s.Line({c, b}, {c, d}, k.middleShadow);
  s.Line({c + 1, b}, {c + 1, d}, k.buttonShadow);
}

// Not used by the main window: the fill grows up from the bottom edge, lit on
// its left and top, shaded on its right.
void ShadedProgressCtrl::PaintVertical(QImage &surface) const {
  const int extent = FilledExtent(height());
  if (extent == 0) return;
  const int top = height() - extent;
  const ShadeColors &k = colors_;
  {
    QPainter fill(&surface);
    fill.fillRect(QRect(0, top, width(), extent), k.light3);
  }
  StrokeCanvas s(surface);
  s.Line({0, height()}, {0, top}, k.base);
  s.Line({1, top}, {width() - 1, top}, k.light1);
  s.Line({width() - 2, top}, {width() - 2, height()}, k.dark1);
  s.Line({width() - 1, top}, {width() - 1, height()}, k.dark2);
}

}  // namespace orlamo
