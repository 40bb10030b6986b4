// Draws the help viewer's pictures as PNG files named by their resource
// number: the tree image strips (129, 131), the window background (145),
// the window icon (147) and stand-ins for the How-to pictures (148 to 154),
// which are plainly marked so nobody takes them for screenshots.
//
// Usage: draw_help_pictures OUTPUT_DIR
//        draw_help_pictures --scale INPUT OUTPUT WIDTH HEIGHT
//          (a screenshot fitted into WIDTH x HEIGHT, its proportions kept)

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kStripSize = 48;
constexpr int kImage = 16;

// A closed book (first image), an open book (second), a bookmark (third).
QImage DrawBookStrip(const QColor &cover) {
  QImage image(kStripSize, kStripSize, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.fillRect(QRect(3, 2, 10, 12), cover);
  p.fillRect(QRect(4, 3, 2, 10), cover.darker(150));
  p.fillRect(QRect(11, 3, 1, 11), QColor(250, 250, 240));
  p.fillRect(QRect(kImage + 1, 4, 7, 9), QColor(250, 250, 240));
  p.fillRect(QRect(kImage + 8, 4, 7, 9), QColor(235, 235, 225));
  p.setPen(cover);
  p.drawRect(QRect(kImage + 1, 4, 13, 9));
  p.fillRect(QRect(2 * kImage + 6, 1, 4, 14), cover);
  return image;
}

// A page with lines (first image), highlighted (second), with a mark (third).
QImage DrawPageStrip() {
  QImage image(kStripSize, kStripSize, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  const QColor paper[3] = {QColor(250, 250, 250), QColor(255, 250, 200), QColor(250, 250, 250)};
  for (int i = 0; i < 3; ++i) {
    const QRect page(i * kImage + 3, 1, 10, 14);
    p.fillRect(page, paper[i]);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(page.adjusted(0, 0, -1, -1));
    p.setPen(QColor(60, 90, 160));
    for (int y = 4; y <= 12; y += 2) p.drawLine(page.left() + 2, y, page.right() - 2, y);
  }
  p.fillRect(QRect(2 * kImage + 10, 1, 3, 5), QColor(200, 30, 30));
  return image;
}

QImage DrawBackground() {
  QImage image(525, 369, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient shade(0, 0, 525, 369);
  shade.setColorAt(0, QColor(70, 120, 140));
  shade.setColorAt(1, QColor(150, 195, 200));
  p.fillRect(image.rect(), shade);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  for (int x = -369; x < 525; x += 12) p.drawLine(x, 369, x + 369, 0);
  p.fillRect(QRect(0, 0, 525, 40), QColor(30, 70, 95));
  p.setPen(QColor(230, 240, 240));
  p.setFont(QFont(QStringLiteral("Sans"), 12, QFont::Bold));
  p.drawText(QRect(12, 0, 400, 40), Qt::AlignVCenter, QStringLiteral("Tekvora OrlamoRecovery"));
  return image;
}

QImage DrawIcon() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(40, 110, 150));
  p.setPen(QPen(QColor(20, 60, 90), 1.5));
  p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
  p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(QRectF(10, 6, 12, 12), 160 * 16, -250 * 16);
  p.drawLine(QPointF(16, 18), QPointF(16, 20));
  p.drawPoint(QPointF(16, 25.5));
  return image;
}

// A stand-in for a How-to picture until the screenshots are taken.
QImage DrawInterimPicture(int number, const char *page) {
  QImage image(331, 169, QImage::Format_RGB32);
  image.fill(QColor(225, 225, 225));
  QPainter p(&image);
  p.setPen(QPen(QColor(160, 60, 60), 2, Qt::DashLine));
  p.drawRect(image.rect().adjusted(2, 2, -3, -3));
  p.setPen(QColor(90, 30, 30));
  p.setFont(QFont(QStringLiteral("Sans"), 11, QFont::Bold));
  p.drawText(image.rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap,
             QStringLiteral("Picture %1: %2\nInterim drawing, not a screenshot:\n"
                            "regenerate with scripts/help-pictures").arg(number).arg(QString::fromLatin1(page)));
  return image;
}

bool Save(const QImage &image, const QString &path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

int Scale(char **argv) {
  const QImage input(QString::fromLocal8Bit(argv[2]));
  if (input.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  const QSize size(std::atoi(argv[4]), std::atoi(argv[5]));
  if (size.isEmpty()) {
    std::fprintf(stderr, "bad size %sx%s\n", argv[4], argv[5]);
    return 2;
  }
  // The whole screenshot, undistorted, centred on a plain field.
  const QImage scaled = input.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(214, 224, 226));
  QPainter p(&picture);
  p.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
  p.end();
  return Save(picture, QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  // Text is drawn, so fonts are needed; no display is.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc == 6 && QByteArray(argv[1]) == "--scale") return Scale(argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n       %s --scale INPUT OUTPUT WIDTH HEIGHT\n", argv[0], argv[0]);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  const auto path = [&dir](int number) { return QStringLiteral("%1/%2.png").arg(dir).arg(number); };
  bool ok = Save(DrawBookStrip(QColor(40, 80, 150)), path(129));
  ok = Save(DrawPageStrip(), path(131)) && ok;
  ok = Save(DrawBackground(), path(145)) && ok;
  ok = Save(DrawIcon(), path(147)) && ok;
  const char *const pages[] = {"mode page",  "drive page", "pass running",  "stop question",
                                "range fields", "Help button", "language menu"};
  for (int i = 0; i < 7; ++i) ok = Save(DrawInterimPicture(148 + i, pages[i]), path(148 + i)) && ok;
  return ok ? 0 : 1;
}
