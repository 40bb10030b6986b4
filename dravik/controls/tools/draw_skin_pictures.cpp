// Draws the skin pictures of the controls as PNG files named by their
// resource number: the button strips (normal, pressed, mouse-over frames),
// the language flags of the language menu and a side strip for the menu.
//
// Usage: draw_skin_pictures OUTPUT_DIR

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Draws the symbol of a button into the frame rectangle.
using Glyph = std::function<void(QPainter &, const QRectF &)>;

struct Strip {
  int id;
  QSize size;
  QColor face;
  Glyph glyph;
};

void ArrowGlyph(QPainter &p, const QRectF &r) {
  const QPointF c = r.center();
  const qreal s = r.height() / 4;
  QPainterPath path;
  path.moveTo(c.x() - 2 * s, c.y() - s / 2);
  path.lineTo(c.x(), c.y() - s / 2);
  path.lineTo(c.x(), c.y() - 1.5 * s);
  path.lineTo(c.x() + 2 * s, c.y());
  path.lineTo(c.x(), c.y() + 1.5 * s);
  path.lineTo(c.x(), c.y() + s / 2);
  path.lineTo(c.x() - 2 * s, c.y() + s / 2);
  path.closeSubpath();
  p.fillPath(path, Qt::white);
}

void GlobeGlyph(QPainter &p, const QRectF &r) {
  const qreal radius = r.height() / 3.2;
  const QRectF ball(r.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
  p.setPen(QPen(Qt::white, 2));
  p.drawEllipse(ball);
  p.drawEllipse(ball.adjusted(radius * 0.55, 0, -radius * 0.55, 0));
  p.drawLine(QPointF(ball.left(), ball.center().y()), QPointF(ball.right(), ball.center().y()));
}

void QuestionGlyph(QPainter &p, const QRectF &r) {
  const qreal s = r.height() / 8;
  const QPointF c = r.center();
  p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(QRectF(c.x() - 1.5 * s, c.y() - 2.8 * s, 3 * s, 3 * s), 180 * 16, -250 * 16);
  p.drawLine(QPointF(c.x(), c.y() + 0.2 * s), QPointF(c.x(), c.y() + 1.0 * s));
  p.drawPoint(QPointF(c.x(), c.y() + 2.2 * s));
}

void CrossGlyph(QPainter &p, const QRectF &r) {
  const qreal s = r.height() / 5;
  const QPointF c = r.center();
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
  p.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
}

void InfoGlyph(QPainter &p, const QRectF &r) {
  const qreal s = r.height() / 8;
  const QPointF c = r.center();
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawPoint(QPointF(c.x(), c.y() - 1.8 * s));
  p.drawLine(QPointF(c.x(), c.y() - 0.4 * s), QPointF(c.x(), c.y() + 2 * s));
}

void DotsGlyph(QPainter &p, const QRectF &r) {
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = -1; i <= 1; ++i) p.drawPoint(r.center() + QPointF(i * r.width() / 5, 0));
}

// One frame: a rounded plate; pressed is darker and shifted, mouse-over lighter.
void DrawFrame(QPainter &p, const QRectF &frame, const QColor &face, int kind,
               const Glyph &glyph) {
  p.fillRect(frame, QColor(192, 192, 192));
  QColor plate = face;
  if (kind == 1) plate = face.darker(140);
  if (kind == 2) plate = face.lighter(135);
  const QRectF body = frame.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(plate.darker(170), 1));
  p.setBrush(plate);
  p.drawRoundedRect(body, 5, 5);
  QRectF symbol = body;
  if (kind == 1) symbol.translate(1, 1);
  glyph(p, symbol);
}

QImage DrawStrip(const Strip &strip) {
  QImage image(strip.size, QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const int frameWidth = strip.size.width() / 3;
  for (int kind = 0; kind < 3; ++kind) {
    const QRectF frame(kind * frameWidth, 0, frameWidth, strip.size.height());
    DrawFrame(p, frame, strip.face, kind, strip.glyph);
  }
  return image;
}

// Horizontal or vertical bands, as flags are drawn here.
QImage DrawFlag(const std::vector<QColor> &bands, bool vertical) {
  QImage image(26, 22, QImage::Format_RGB32);
  QPainter p(&image);
  const int count = static_cast<int>(bands.size());
  for (int i = 0; i < count; ++i) {
    if (vertical) {
      p.fillRect(QRect(i * 26 / count, 0, (i + 1) * 26 / count - i * 26 / count, 22), bands[i]);
    } else {
      p.fillRect(QRect(0, i * 22 / count, 26, (i + 1) * 22 / count - i * 22 / count), bands[i]);
    }
  }
  p.setPen(QColor(128, 128, 128));
  p.drawRect(0, 0, 25, 21);
  return image;
}

QImage DrawCrossFlag() {
  QImage image = DrawFlag({QColor(0, 40, 120)}, false);
  QPainter p(&image);
  p.setPen(QPen(Qt::white, 4));
  p.drawLine(0, 0, 26, 22);
  p.drawLine(0, 22, 26, 0);
  p.setPen(QPen(Qt::white, 6));
  p.drawLine(13, 0, 13, 22);
  p.drawLine(0, 11, 26, 11);
  p.setPen(QPen(QColor(200, 16, 46), 3));
  p.drawLine(13, 0, 13, 22);
  p.drawLine(0, 11, 26, 11);
  return image;
}

QImage DrawSideStrip() {
  QImage image(24, 64, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient shade(0, 0, 0, 64);
  shade.setColorAt(0, QColor(20, 60, 140));
  shade.setColorAt(1, QColor(90, 150, 220));
  p.fillRect(image.rect(), shade);
  return image;
}

bool Save(const QImage &image, const QString &dir, const QString &name) {
  const QString path = dir + '/' + name;
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  const std::vector<Strip> strips = {
      {145, {207, 40}, QColor(40, 110, 60), ArrowGlyph},
      {148, {111, 38}, QColor(40, 80, 150), GlobeGlyph},
      {150, {111, 38}, QColor(40, 80, 150), QuestionGlyph},
      {153, {111, 38}, QColor(150, 40, 40), CrossGlyph},
      {177, {111, 38}, QColor(40, 80, 150), InfoGlyph},
      {191, {100, 20}, QColor(90, 90, 110), DotsGlyph},
  };
  bool ok = true;
  for (const Strip &strip : strips) ok = Save(DrawStrip(strip), dir, QString("%1.png").arg(strip.id)) && ok;

  const std::vector<QImage> flags = {
      DrawCrossFlag(),                                                                  // English
      DrawFlag({QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}, true),             // French
      DrawFlag({Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false),             // German
      DrawFlag({QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)}, true),             // Italian
      DrawFlag({QColor(170, 21, 27), QColor(241, 191, 0), QColor(241, 191, 0),
                QColor(170, 21, 27)}, false),                                           // Spanish
      DrawFlag({QColor(0, 43, 127), QColor(252, 209, 22), QColor(206, 17, 38)}, true),  // Romanian
      DrawFlag({QColor(192, 192, 192), Qt::white}, false),                              // spare
  };
  for (size_t i = 0; i < flags.size(); ++i) {
    ok = Save(flags[i], dir, QString("%1.png").arg(155 + static_cast<int>(i))) && ok;
  }
  ok = Save(DrawSideStrip(), dir, QStringLiteral("side.png")) && ok;
  return ok ? 0 : 1;
}
