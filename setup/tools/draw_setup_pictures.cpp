// Draws the installer's pictures as PNG files named by their resource
// number: 131 the words of the desktop-entry check box, 132 the window icon,
// 136 the window background (product name, a disk drive, a hex dump); and
// the suite's icon at the sizes of the hicolor theme, "icon-<size>.png".
//
// Usage: draw_setup_pictures OUTPUT_DIR

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

#include "dravik/controls/tools/save_picture.h"

using orlamo::SavePicture;

namespace {

QImage DrawShortcutWords() {
  QImage image(115, 35, QImage::Format_RGB32);
  image.fill(QColor(212, 208, 200));
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(20, 50, 110));
  p.drawText(QRect(0, 0, 115, 35), Qt::AlignCenter, QStringLiteral("Shortcut on\nDesktop"));
  return image;
}

// A disk drive seen from above: the case, the platter and the arm.
void DrawDrive(QPainter &p, const QRectF &box) {
  p.setPen(QPen(QColor(60, 60, 70), box.width() / 40));
  p.setBrush(QColor(150, 155, 165));
  p.drawRoundedRect(box, box.width() / 12, box.width() / 12);
  const qreal radius = box.width() * 0.36;
  const QPointF centre(box.center().x(), box.top() + box.height() * 0.42);
  QRadialGradient platter(centre, radius);
  platter.setColorAt(0, QColor(235, 235, 240));
  platter.setColorAt(1, QColor(120, 125, 140));
  p.setBrush(platter);
  p.drawEllipse(centre, radius, radius);
  p.setBrush(QColor(70, 70, 80));
  p.drawEllipse(centre, radius / 6, radius / 6);
  p.setPen(QPen(QColor(40, 40, 45), box.width() / 18, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(box.right() - box.width() * 0.12, box.bottom() - box.height() * 0.1),
             centre + QPointF(radius * 0.35, radius * 0.55));
}

QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawDrive(p, QRectF(size * 0.1, size * 0.06, size * 0.8, size * 0.88));
  return image;
}

QImage DrawBackground() {
  QImage image(631, 413, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient shade(0, 0, 0, 413);
  shade.setColorAt(0, QColor(16, 40, 96));
  shade.setColorAt(1, QColor(70, 120, 190));
  p.fillRect(image.rect(), shade);

  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setPixelSize(11);
  p.setFont(mono);
  p.setPen(QColor(120, 160, 220));
  for (int row = 0; row < 8; ++row) {
    QString line = QStringLiteral("%1 ").arg(0x7e00 + row * 16, 8, 16, QLatin1Char('0'));
    for (int column = 0; column < 16; ++column)
      line += QStringLiteral(" %1").arg((row * 37 + column * 11 + 0x41) & 0xff, 2, 16, QLatin1Char('0'));
    p.drawText(QPointF(230, 40 + row * 14), line);
  }
  DrawDrive(p, QRectF(40, 24, 150, 130));

  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPixelSize(34);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 160, 631, 60), Qt::AlignCenter, QStringLiteral("Tekvora OrlamoRecovery"));
  return image;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  // Text needs the font database, which needs an application; no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  bool ok = SavePicture(DrawShortcutWords(), dir, QStringLiteral("131.png"));
  ok = SavePicture(DrawIcon(32), dir, QStringLiteral("132.png")) && ok;
  ok = SavePicture(DrawBackground(), dir, QStringLiteral("136.png")) && ok;
  for (const int size : {48, 128, 256}) ok = SavePicture(DrawIcon(size), dir, QStringLiteral("icon-%1.png").arg(size)) && ok;
  return ok ? 0 : 1;
}
