// Draws the skin pictures of the programs as PNG files named by their
// resource number: the button strips (normal, pressed, mouse-over frames),
// the language flags of the language menu and its current-language mark, a
// side strip for the menu, the tree images, the window and About
// backgrounds, the splash pictures and the program icon.
//
// Usage: draw_skin_pictures OUTPUT_DIR

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <vector>

#include "dravik/controls/tools/save_picture.h"

using orlamo::SavePicture;

namespace {

// Draws the symbol of a button into the frame rectangle.
using Glyph = std::function<void(QPainter &, const QRectF &)>;

struct Strip {
  int id;
  QSize size;
  QColor face;
  Glyph glyph;
};

// Builds a seven-point arrow pointing right around the centre, scaled by a quarter of the frame's
// height. In the 40-high strip 145 the body is 37 high, so s = 9.25 and the arrow is 37 wide (±2s)
// and 27.75 high (±1.5s).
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

// The outer circle's radius is the height divided by 3.2. The inner ellipse keeps the full height
// but is narrowed by 0.55 of the radius on each side to form a meridian, and the line across the
// middle is the equator.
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
  // Qt measures arc angles in sixteenths of a degree. The arc starts at the left (180°) and sweeps
  // 250° clockwise, because the sweep is negative, to form the hook; the stem and the dot below it
  // finish the question mark.
  p.drawArc(QRectF(c.x() - 1.5 * s, c.y() - 2.8 * s, 3 * s, 3 * s), 180 * 16, -250 * 16);
  p.drawLine(QPointF(c.x(), c.y() + 0.2 * s), QPointF(c.x(), c.y() + 1.0 * s));
  p.drawPoint(QPointF(c.x(), c.y() + 2.2 * s));
}

void CrossGlyph(QPainter &p, const QRectF &r) {
  const qreal s = r.height() / 5;
  const QPointF c = r.center();
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  // The two diagonals reach a fifth of the height from the centre in each direction.
  p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
  p.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
}

void InfoGlyph(QPainter &p, const QRectF &r) {
  const qreal s = r.height() / 8;
  const QPointF c = r.center();
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  // The dot sits above the bar and is separated from it by a gap of 1.4 s.
  p.drawPoint(QPointF(c.x(), c.y() - 1.8 * s));
  p.drawLine(QPointF(c.x(), c.y() - 0.4 * s), QPointF(c.x(), c.y() + 2 * s));
}

void DotsGlyph(QPainter &p, const QRectF &r) {
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  // Places three dots one fifth of the frame's width apart on the centre line. For strip 191 the
  // frame is 33 wide and the body 30, so the dots are 6 pixels apart.
  for (int i = -1; i <= 1; ++i) p.drawPoint(r.center() + QPointF(i * r.width() / 5, 0));
}

// Round the plates: the pale blue of the windows the buttons sit on.
const QColor kButtonBackdrop(184, 214, 228);

// One frame: a rounded plate; pressed is darker and shifted, mouse-over lighter.
void DrawFrame(QPainter &p, const QRectF &frame, const QColor &face, int kind,
               const Glyph &glyph) {
  // Fills the frame with the backdrop first, so the corners that the rounded plate leaves bare
  // match the window behind the button.
  p.fillRect(frame, kButtonBackdrop);
  QColor plate = face;
  // darker(140) divides the plate's brightness by 1.4. lighter(135) multiplies it by 1.35, and a
  // face that is already bright may saturate.
  if (kind == 1) plate = face.darker(140);
  if (kind == 2) plate = face.lighter(135);
  // The 1.5-pixel inset keeps the antialiased 1-pixel outline inside its own frame, so
  // neighbouring frames never touch.
  const QRectF body = frame.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(plate.darker(170), 1));
  p.setBrush(plate);
  p.drawRoundedRect(body, 5, 5);
  QRectF symbol = body;
  // Only the symbol moves one pixel right and down when pressed; the plate stays in place.
  if (kind == 1) symbol.translate(1, 1);
  glyph(p, symbol);
}

QImage DrawStrip(const Strip &strip) {
  QImage image(strip.size, QImage::Format_RGB32);
  // The frame width is rounded down, so columns left over on the right are never covered by a
  // frame; this fill gives them the backdrop colour.
  image.fill(kButtonBackdrop);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The frames run left to right as normal, pressed, then mouse-over. With width 207 each frame is
  // 69 wide. With width 100 each is 33 wide and one column is left over.
  const int frameWidth = strip.size.width() / 3;
  for (int kind = 0; kind < 3; ++kind) {
    const QRectF frame(kind * frameWidth, 0, frameWidth, strip.size.height());
    DrawFrame(p, frame, strip.face, kind, strip.glyph);
  }
  return image;
}

// Horizontal or vertical bands, as flags are drawn here.
QImage DrawFlag(const std::vector<QColor> &bands, bool vertical, int width = 26) {
  QImage image(width, 22, QImage::Format_RGB32);
  QPainter p(&image);
  const int count = static_cast<int>(bands.size());
  for (int i = 0; i < count; ++i) {
    if (vertical) {
      // Each band edge is computed as i * width / count in integers, so the bands cover the whole
      // flag with no gaps. For width 26 and three bands the edges are 0, 8, 17 and 26, giving
      // widths 8, 9 and 9.
      p.fillRect(QRect(i * width / count, 0, (i + 1) * width / count - i * width / count, 22), bands[i]);
    } else {
      // For horizontal bands the height is always 22. With four bands the edges are 0, 5, 11, 16
      // and 22.
      p.fillRect(QRect(0, i * 22 / count, width, (i + 1) * 22 / count - i * 22 / count), bands[i]);
    }
  }
  p.setPen(QColor(128, 128, 128));
  // A 1-pixel rectangle of width - 1 by 21 outlines exactly the outermost pixels of the width by
  // 22 image.
  p.drawRect(0, 0, width - 1, 21);
  return image;
}

QImage DrawCrossFlag() {
  // The order of the strokes matters. The white diagonals and the 6-wide white cross go down
  // first, then the 3-wide red cross is drawn on top, leaving a white edge of about 1.5 pixels on
  // each side of the red.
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
  // The gradient runs top to bottom, from dark blue at the top to light blue at the bottom of the
  // 64 rows.
  QLinearGradient shade(0, 0, 0, 64);
  shade.setColorAt(0, QColor(20, 60, 140));
  shade.setColorAt(1, QColor(90, 150, 220));
  p.fillRect(image.rect(), shade);
  return image;
}

// Colours of the windows: they sit beside the labels' RGB(150, 205, 220)
// and the tree's RGB(166, 204, 224).
const QColor kDeepBlue(28, 66, 110);
const QColor kMidBlue(70, 130, 170);
const QColor kPaleBlue(214, 234, 242);
const QColor kMistBlue(188, 220, 232);

QImage DrawCurrentMark() {
  // The mark uses the flags' default size of 26 x 22.
  QImage image(26, 22, QImage::Format_RGB32);
  image.fill(QColor(232, 244, 236));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(20, 120, 50), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(6, 11), QPointF(11, 16), QPointF(20, 5)}));
  // Antialiasing is switched off before the border so the grey frame stays as crisp as the flags'
  // frames.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(0, 0, 25, 21);
  return image;
}

// A hard disk seen from above: case, platter and arm.
void DrawDisk(QPainter &p, const QRectF &r) {
  // Each pen width scales with the rectangle but never drops below one pixel. In the 32-pixel icon
  // the case is 21.12 wide, so its outline pen is 1.
  p.setPen(QPen(QColor(60, 70, 80), qMax(1.0, r.width() / 24)));
  p.setBrush(QColor(200, 206, 212));
  p.drawRoundedRect(r, r.width() / 10, r.width() / 10);
  // The platter's diameter is 70% of the shorter side, and the hub's diameter is a fifth of the
  // platter's. The arm runs from near the lower right corner to a point just up and right of the
  // hub.
  const qreal d = qMin(r.width(), r.height()) * 0.7;
  const QRectF platter(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
  p.setBrush(QColor(150, 160, 175));
  p.drawEllipse(platter);
  p.setBrush(QColor(90, 100, 115));
  p.drawEllipse(QRectF(platter.center() - QPointF(d / 10, d / 10), QSizeF(d / 5, d / 5)));
  p.setPen(QPen(QColor(40, 40, 45), qMax(1.0, r.width() / 14), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(r.right() - r.width() / 8, r.bottom() - r.height() / 8), platter.center() + QPointF(d / 5, -d / 8));
}

// A page of text with its lines.
void DrawPage(QPainter &p, const QRectF &r) {
  p.setPen(QPen(QColor(60, 70, 80), qMax(1.0, r.width() / 16)));
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.setPen(QPen(kMidBlue, qMax(1.0, r.height() / 14)));
  for (int i = 1; i <= 4; ++i) {
    // Places the four lines at 1/5.5 to 4/5.5 of the page's height, inset a sixth of its width
    // from each side.
    const qreal y = r.top() + r.height() * i / 5.5;
    p.drawLine(QPointF(r.left() + r.width() / 6, y), QPointF(r.right() - r.width() / 6, y));
  }
}

QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  // The image is ARGB and starts transparent, so only the disk and the page are opaque in the
  // icon.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // For size 32 the disk is at (1.28, 5.76) and is 21.12 x 24.96. The page, drawn second, lies
  // over the disk's upper right at (16, 1.28) and is 14.08 x 17.92.
  DrawDisk(p, QRectF(size * 0.04, size * 0.18, size * 0.66, size * 0.78));
  DrawPage(p, QRectF(size * 0.5, size * 0.04, size * 0.44, size * 0.56));
  return image;
}

// Tree images, 12 x 10 each, black standing for transparent: a partition
// (a slice of a disk), then a disk.
QImage DrawTreeImages() {
  QImage image(24, 10, QImage::Format_RGB32);
  // Any pixel left unpainted stays black, the colour that stands for transparent.
  image.fill(Qt::black);
  QPainter p(&image);
  p.fillRect(QRect(1, 2, 10, 6), QColor(70, 130, 170));
  p.fillRect(QRect(2, 3, 4, 4), QColor(240, 200, 80));
  p.setPen(QColor(20, 50, 90));
  // A 1-pixel rectangle of 9 x 5 outlines the 10 x 6 fill exactly, because the outline covers one
  // more pixel in each direction.
  p.drawRect(QRect(1, 2, 9, 5));
  // The second picture starts at x = 13, inside the cell that spans columns 12 to 23.
  p.fillRect(QRect(13, 1, 10, 8), QColor(200, 206, 212));
  p.setPen(QColor(60, 70, 80));
  p.drawRect(QRect(13, 1, 9, 7));
  p.fillRect(QRect(15, 6, 2, 1), QColor(40, 170, 60));
  p.fillRect(QRect(18, 6, 3, 1), QColor(90, 100, 115));
  return image;
}

// from and to set the gradient's direction. Qt pads the area outside that span with the end
// colours.
void FillGradient(QPainter &p, const QRect &r, QPointF from, QPointF to, const QColor &start, const QColor &end) {
  QLinearGradient shade(from, to);
  shade.setColorAt(0, start);
  shade.setColorAt(1, end);
  p.fillRect(r, shade);
}

void DrawTitle(QPainter &p, const QRectF &r, const QString &text, int pixelSize, const QColor &color) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  p.setFont(font);
  p.setPen(color);
  // The text is left-aligned and vertically centred in r, so the centre line of r places the text.
  p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// The main window's background, 671 x 245: a title band over a pale field
// and a band for the buttons at the foot.
QImage DrawWindowBackground() {
  QImage image(671, 245, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The pale vertical gradient covers the whole window. The title band drawn next paints over its
  // top 48 rows.
  FillGradient(p, image.rect(), {0, 0}, {0, 245}, kPaleBlue, kMistBlue);
  FillGradient(p, QRect(0, 0, 671, 48), {0, 0}, {671, 0}, kDeepBlue, kMidBlue);
  p.fillRect(QRect(0, 48, 671, 2), QColor(150, 205, 220));
  // The page is drawn after the disk, so it overlaps the disk's upper right.
  DrawDisk(p, QRectF(10, 8, 30, 32));
  DrawPage(p, QRectF(30, 6, 16, 21));
  DrawTitle(p, QRectF(56, 0, 400, 48), QStringLiteral("Tekvora OrlamoRecovery"), 20, Qt::white);
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(11);
  p.setFont(small);
  p.setPen(QColor(214, 234, 242));
  p.drawText(QRectF(330, 0, 260, 48), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("text recovery from damaged disks"));
  // The alpha of 120 blends the band over the gradient beneath it. The image stays opaque because
  // it is in RGB32 format.
  p.fillRect(QRect(0, 186, 671, 59), QColor(166, 204, 224, 120));
  p.fillRect(QRect(0, 186, 671, 1), QColor(120, 170, 195));
  return image;
}

// The About box's background, 502 x 238, tiled from the top left; the
// scrolling text covers the first tile, so what shows is the top of the
// second: a blue rule under the text, then a quiet field with the product's
// mark beside the OK button.
QImage DrawAboutBackground() {
  QImage image(502, 238, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  FillGradient(p, image.rect(), {0, 0}, {0, 238}, QColor(236, 242, 246), kPaleBlue);
  // This 3-pixel rule is the blue rule that shows under the scrolling text.
  p.fillRect(QRect(0, 0, 502, 3), kDeepBlue);
  DrawDisk(p, QRectF(24, 84, 44, 48));
  DrawPage(p, QRectF(52, 76, 24, 31));
  DrawTitle(p, QRectF(90, 84, 300, 48), QStringLiteral("Tekvora OrlamoRecovery"), 18, kDeepBlue);
  return image;
}

// The splash picture, 502 x 238.
QImage DrawSplashPicture() {
  QImage image(502, 238, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient runs diagonally from the top left to the bottom right corner.
  FillGradient(p, image.rect(), {0, 0}, {502, 238}, kDeepBlue, kMidBlue);
  p.fillRect(QRect(0, 196, 502, 42), QColor(150, 205, 220));
  DrawDisk(p, QRectF(34, 40, 110, 124));
  DrawPage(p, QRectF(112, 30, 60, 78));
  DrawTitle(p, QRectF(192, 56, 300, 40), QStringLiteral("Tekvora"), 28, QColor(214, 234, 242));
  DrawTitle(p, QRectF(192, 94, 306, 44), QStringLiteral("OrlamoRecovery"), 30, Qt::white);
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(14);
  p.setFont(small);
  p.setPen(kDeepBlue);
  // The slogan is centred in the same 42-pixel band filled at y = 196.
  p.drawText(QRectF(0, 196, 502, 42), Qt::AlignCenter,
             QStringLiteral("The text of your documents, back from damaged disks"));
  return image;
}

// The splash host's picture with the slogan, 253 x 99.
QImage DrawSplashSlogan() {
  QImage image(253, 99, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), kPaleBlue);
  p.fillRect(QRect(0, 0, 253, 6), kDeepBlue);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  font.setItalic(true);
  p.setFont(font);
  p.setPen(kDeepBlue);
  // Word wrap keeps the text inside the box, which has 8-pixel side margins and starts below the
  // 6-pixel top bar.
  p.drawText(QRectF(8, 6, 237, 93), Qt::AlignCenter | Qt::TextWordWrap,
             QStringLiteral("Read-only rescue of lost text"));
  return image;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    // A wrong argument count exits with 2, apart from the 1 that means a directory or file
    // failure.
    return 2;
  }
  // Text needs the font database, which needs an application; no display is used.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  // mkpath also succeeds when the directory already exists.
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
  // SavePicture comes before && ok, so every picture is still attempted after a failure; ok &&
  // SavePicture would skip the rest.
  for (const Strip &strip : strips) ok = SavePicture(DrawStrip(strip), dir, QString("%1.png").arg(strip.id)) && ok;

  const std::vector<QImage> flags = {
      DrawCrossFlag(),                                                                  // English
      DrawFlag({QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}, true, 22),         // French
      DrawFlag({Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false),             // German
      DrawFlag({QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)}, true),             // Italian
      DrawFlag({QColor(170, 21, 27), QColor(241, 191, 0), QColor(241, 191, 0),
                QColor(170, 21, 27)}, false),                                           // Spanish
      DrawFlag({QColor(0, 43, 127), QColor(252, 209, 22), QColor(206, 17, 38)}, true),  // Romanian
  };
  for (size_t i = 0; i < flags.size(); ++i) {
    // The flags are saved in list order under consecutive ids from 155. Six flags take 155 to 160,
    // just before the mark at 161, so reordering the list renames the files.
    ok = SavePicture(flags[i], dir, QString("%1.png").arg(155 + static_cast<int>(i))) && ok;
  }
  ok = SavePicture(DrawCurrentMark(), dir, QStringLiteral("161.png")) && ok;
  // The side strip is the only picture named by text rather than by a number.
  ok = SavePicture(DrawSideStrip(), dir, QStringLiteral("side.png")) && ok;
  ok = SavePicture(DrawTreeImages(), dir, QStringLiteral("175.png")) && ok;
  ok = SavePicture(DrawWindowBackground(), dir, QStringLiteral("187.png")) && ok;
  ok = SavePicture(DrawAboutBackground(), dir, QStringLiteral("188.png")) && ok;
  ok = SavePicture(DrawSplashPicture(), dir, QStringLiteral("139.png")) && ok;
  ok = SavePicture(DrawSplashSlogan(), dir, QStringLiteral("136.png")) && ok;
  ok = SavePicture(DrawIcon(32), dir, QStringLiteral("128.png")) && ok;
  // Returns 1 when any picture failed to save, though all the others are still written.
  return ok ? 0 : 1;
}
