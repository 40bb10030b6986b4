// The shaded progress bar: its derived colours and the pixels of its fill,
// edges and shadow columns at the bounds and in between.

#include <QImage>
#include <QTest>
#include <vector>

#include "dravik/controls/shaded_progress_ctrl.h"
#include "dravik/controls/tests/test_palette.h"

using orlamo::ShadedProgressCtrl;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 20;

// Adds 51 only if the result stays within 255; otherwise the channel is unchanged. For example,
// 204 gives 255, while 205 stays 205.
int Up(int channel) { return channel + 51 <= 255 ? channel + 51 : channel; }
// Subtracts 51 only from a channel of at least 51: 51 gives 0, while 50 stays 50.
int Down(int channel) { return channel >= 51 ? channel - 51 : channel; }
QColor Lighter(const QColor &c) { return QColor(Up(c.red()), Up(c.green()), Up(c.blue())); }
QColor Darker(const QColor &c) { return QColor(Down(c.red()), Down(c.green()), Down(c.blue())); }
// Moves halfway from button toward dark, with integer division truncating toward zero. With Shadow
// (30,40,51) and Dark (120,110,100) it gives (75,75,76), the blue being 100 + (-49)/2 = 100 - 24.
int Mean(int dark, int button) { return button + (dark - button) / 2; }

struct Shades {
  // c is the bar colour and l1 to l3 and d1, d2 its successive Lighter and Darker steps. m is the
  // mean of Shadow and Dark, s2 the Dark role and face the Button role.
  QColor c, l1, l2, l3, d1, d2, m, s2, face;
};

// Reads the application palette at call time, so it gives the expected shadows only after
// UseDistinctPalette has run.
Shades ShadesFor(const QColor &base) {
  const QPalette palette = QApplication::palette();
  const QColor s1 = palette.color(QPalette::Shadow);
  const QColor s2 = palette.color(QPalette::Dark);
  Shades s;
  s.c = base;
  s.l1 = Lighter(base);
  s.l2 = Lighter(s.l1);
  s.l3 = Lighter(s.l2);
  s.d1 = Darker(base);
  s.d2 = Darker(s.d1);
  s.m = QColor(Mean(s1.red(), s2.red()), Mean(s1.green(), s2.green()),
               Mean(s1.blue(), s2.blue()));
  s.s2 = s2;
  s.face = palette.color(QPalette::Button);
  return s;
}

struct Probe {
  const char *what;
  QPoint at;
  QColor expected;
};

// Pixels named by the stroke table for a filled rectangle from 0 to c over
// the full height d.
std::vector<Probe> EdgeProbes(int c, int d, const Shades &s) {
  // a is the fill's left column and b its top row, both 0.
  const int a = 0;
  const int b = 0;
  const int mid = d / 2;
  // Inside, the fill is l3. Its rows and columns step through l2, l1, c, d1 and d2 toward the
  // bottom and right, and the left edge is c.
  std::vector<Probe> probes = {
      {"inside the fill", {a + 5, mid}, s.l3},
      {"left edge", {a, mid}, s.c},
      {"left edge bottom", {a, d - 1}, s.c},
      {"top left corner", {a + 1, b}, s.c},
      {"corner pixel a+1,b+1", {a + 1, b + 1}, s.l1},
      {"corner pixel a+1,b+2", {a + 1, b + 2}, s.l2},
      {"corner pixel a+1,d-1", {a + 1, d - 1}, s.d1},
      {"corner pixel a+1,d-2", {a + 1, d - 2}, s.c},
      {"corner pixel a+1,d-3", {a + 1, d - 3}, s.l1},
      {"corner pixel a+1,d-4", {a + 1, d - 4}, s.l2},
      {"top row", {a + 5, b}, s.d1},
      {"second row", {a + 5, b + 1}, s.c},
      {"third row", {a + 5, b + 2}, s.l1},
      {"fourth row", {a + 5, b + 3}, s.l2},
      {"row d-5", {a + 5, d - 5}, s.l2},
      {"row d-4", {a + 5, d - 4}, s.l1},
      {"row d-3", {a + 5, d - 3}, s.c},
      {"row d-2", {a + 5, d - 2}, s.d1},
      {"bottom row", {a + 5, d - 1}, s.d2},
      {"column c-3", {c - 3, mid}, s.l2},
      {"column c-2", {c - 2, mid}, s.d1},
      {"column c-1", {c - 1, mid}, s.d2},
      {"top row at c-1", {c - 1, b}, s.d1},
      {"second row at c-1", {c - 1, b + 1}, s.d2},
      {"second row at c-2 (line ends before c-1)", {c - 2, b + 1}, s.c},
      {"bottom row at c-2", {c - 2, d - 1}, s.d2},
  };
  // Shadow columns and the face beyond them are probed only inside the 200-pixel width: none at c
  // = 200, two at c = 198.
  if (c < kWidth) probes.push_back({"middle shadow column", {c, mid}, s.m});
  if (c + 1 < kWidth) probes.push_back({"button shadow column", {c + 1, mid}, s.s2});
  if (c + 2 < kWidth) probes.push_back({"face right of the shadow", {c + 2, mid}, s.face});
  return probes;
}

}  // namespace

class ShadedProgressCtrlTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { orlamo::test::UseDistinctPalette(); }

  void derivedColors_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("l1");
    QTest::addColumn<QColor>("l2");
    QTest::addColumn<QColor>("l3");
    QTest::addColumn<QColor>("d1");
    QTest::addColumn<QColor>("d2");
    // The main window's red, with its values as the bar's description gives them.
    QTest::newRow("red") << QColor(255, 0, 0) << QColor(255, 51, 51) << QColor(255, 102, 102)
                         << QColor(255, 153, 153) << QColor(204, 0, 0) << QColor(153, 0, 0);
    // 230 and 210 would pass 255, so they never lighten, while 100 climbs through 151, 202 and
    // 253. Darkening takes 100 to 49, which then stays.
    QTest::newRow("channels above 204 stay") << QColor(230, 210, 100) << QColor(230, 210, 151)
                                             << QColor(230, 210, 202) << QColor(230, 210, 253)
                                             << QColor(179, 159, 49) << QColor(128, 108, 49);
    // 50 is below 51 and never darkens; 51 darkens to 0 and 52 to 1, after which both stop.
    QTest::newRow("channels below 51 stay dark")
        << QColor(50, 51, 52) << QColor(101, 102, 103) << QColor(152, 153, 154)
        << QColor(203, 204, 205) << QColor(50, 0, 1) << QColor(50, 0, 1);
    // 204 + 51 is exactly 255, so 204 lightens once and then stays at 255.
    QTest::newRow("exactly 204 still lightens") << QColor(204, 204, 204) << QColor(255, 255, 255)
                                                << QColor(255, 255, 255) << QColor(255, 255, 255)
                                                << QColor(153, 153, 153) << QColor(102, 102, 102);
  }

  void derivedColors() {
    QFETCH(QColor, base);
    ShadedProgressCtrl bar;
    bar.SetBarColor(base);
    const orlamo::ShadeColors &k = bar.Colors();
    QTEST(k.light1, "l1");
    QTEST(k.light2, "l2");
    QTEST(k.light3, "l3");
    QTEST(k.dark1, "d1");
    QTEST(k.dark2, "d2");
    const Shades s = ShadesFor(base);
    // The shadow colours come from palette roles, not from the base colour, so ShadesFor checks
    // them for every row.
    QCOMPARE(k.middleShadow, s.m);
    QCOMPARE(k.buttonShadow, s.s2);
  }

  void startsWithTheHighlightColour() {
    ShadedProgressCtrl bar;
    QCOMPARE(bar.Colors().base, QApplication::palette().color(QPalette::Highlight));
    QCOMPARE(bar.Colors().light1, Lighter(QApplication::palette().color(QPalette::Highlight)));
  }

  void edges_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("position");
    QTest::addRow("middle") << 0 << 100 << 50;
    QTest::addRow("middle of a shifted range") << 10 << 110 << 47;
    QTest::addRow("fraction cut, not rounded") << 0 << 3 << 1;
    QTest::addRow("one step below the upper bound") << 0 << 100 << 99;
    QTest::addRow("at the upper bound") << 0 << 100 << 100;
  }

  void edges() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(int, position);
    ShadedProgressCtrl bar;
    bar.resize(kWidth, kHeight);
    bar.setRange(lower, upper);
    bar.setValue(position);
    bar.SetBarColor(QColor(255, 0, 0));
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.size(), QSize(kWidth, kHeight));

    // c is the position's share of the range times 200, cut by the int cast. For example, 37/100
    // gives 74, 1/3 gives 66.67, cut to 66, and the upper bound gives 200.
    const int c = static_cast<int>(static_cast<double>(position - lower) * kWidth /
                                   (upper - lower));
    const Shades shades = ShadesFor(QColor(255, 0, 0));
    for (const Probe &probe : EdgeProbes(c, kHeight, shades)) {
      const QColor actual = image.pixelColor(probe.at);
      if (actual != probe.expected) {
        QFAIL(qPrintable(QStringLiteral("%1 at (%2,%3): got %4, expected %5")
                             .arg(probe.what)
                             .arg(probe.at.x())
                             .arg(probe.at.y())
                             .arg(actual.name(), probe.expected.name())));
      }
    }
  }

  void lowerBoundShowsOnlyTheFace_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("position");
    QTest::addRow("range from 0") << 0 << 0;
    QTest::addRow("range from 40") << 40 << 40;
  }

  void lowerBoundShowsOnlyTheFace() {
    QFETCH(int, lower);
    QFETCH(int, position);
    ShadedProgressCtrl bar;
    bar.resize(kWidth, kHeight);
    // At the lower bound c is 0, so no fill and no shadow column may appear.
    bar.setRange(lower, lower + 100);
    bar.setValue(position);
    bar.SetBarColor(QColor(255, 0, 0));
    const QImage image = bar.grab().toImage();
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != face) {
          QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is not the face colour").arg(x).arg(y)));
        }
      }
    }
  }

  void newColourIsPaintedAtOnce() {
    ShadedProgressCtrl bar;
    bar.resize(kWidth, kHeight);
    bar.setRange(0, 100);
    bar.setValue(50);
    bar.SetBarColor(QColor(255, 0, 0));
    bar.SetBarColor(QColor(0, 0, 255));
    const QImage image = bar.grab().toImage();
    // Blue's third Lighter step is (153,153,255) inside the fill, and the left edge shows blue
    // itself, so the second colour shows in the next grab.
    QCOMPARE(image.pixelColor(5, kHeight / 2), Lighter(Lighter(Lighter(QColor(0, 0, 255)))));
    QCOMPARE(image.pixelColor(0, kHeight / 2), QColor(0, 0, 255));
  }
};

QTEST_MAIN(ShadedProgressCtrlTest)
#include "shaded_progress_ctrl_test.moc"
