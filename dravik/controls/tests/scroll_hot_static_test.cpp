// The scrolling text: its two phases and offsets over the ticks, the first
// and the faster timer, the pause under the mouse, hot lines and clicks.

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "dravik/controls/scroll_hot_static.h"
#include "dravik/controls/tests/test_palette.h"

using orlamo::CScrollHotStatic;

namespace {

// The widget height given to resize, which the tick counts in the tables below depend on.
constexpr int kHeight = 60;
const QColor kLink(0, 0, 255);
const QColor kVisited(128, 0, 128);
const QColor kHover(255, 0, 0);
const QColor kText(0, 0, 0);

struct Fixture {
  CScrollHotStatic scroll;

  Fixture() {
    QFont font = scroll.font();
    // Antialiasing is off so glyphs use only the exact pen colours; HasColor compares colours
    // exactly and would miss blended pixels.
    font.setStyleStrategy(QFont::NoAntialias);
    scroll.setFont(font);
    scroll.resize(240, kHeight);
    scroll.AddLine(QStringLiteral("Tekvora on the web"), QStringLiteral("https://a.example/"), 12);
    scroll.AddLine(QStringLiteral("Plain line"));
    scroll.AddLine(QStringLiteral("Second link"), QStringLiteral("https://b.example/"));
    scroll.show();
  }

  // Calls the timer slot directly, so the state after N ticks does not depend on real time.
  void Tick(int count) {
    for (int i = 0; i < count; ++i) scroll.OnTimer();
  }

  // A plain move with no buttons at x 20, the column the click test also uses.
  void Move(int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(20, y), scroll.mapToGlobal(QPointF(20, y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&scroll, &move);
  }

  void Leave() {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&scroll, &leave);
  }

  QImage Grab() { return scroll.grab().toImage(); }
};

// The first row holding anything but the face colour, or -1.
int FirstInkRow(const QImage &image) {
  const QColor face = QApplication::palette().color(QPalette::Button);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != face) return y;
    }
  }
  return -1;
}

// An exact colour match anywhere in the image, used to tell whether the hover, visited or text
// colour was painted.
bool HasColor(const QImage &image, const QColor &color) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == color) return true;
    }
  }
  return false;
}

// Height of the application font; hotLine gives mouse y in multiples of it, after checking that
// the scroller's LineHeight agrees.
int DefaultLineHeight() { return QFontMetrics(QApplication::font()).height(); }

}  // namespace

class ScrollHotStaticTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { orlamo::test::UseDistinctPalette(); }

  // With a client height of 60: 60 ticks sliding in (T from 60 down to 0),
  // then 60 ticks sliding out (O from 0 up to 60), then from the bottom again.
  void phasesOverTicks_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("source");
    QTest::newRow("first paint") << 0 << 1 << 60 << 0;
    QTest::newRow("one tick") << 1 << 1 << 59 << 0;
    QTest::newRow("one pixel before the top") << 59 << 1 << 1 << 0;
    QTest::newRow("top reached, phase flips") << 60 << 0 << 0 << 0;
    // While sliding out, the block's top stays at 0 and rows are read from O instead, so tick 61
    // reads from row 1.
    QTest::newRow("sliding out") << 61 << 0 << 0 << 1;
    QTest::newRow("last row still shown") << 119 << 0 << 0 << 59;
    QTest::newRow("left completely, starts again") << 120 << 1 << 60 << 0;
    QTest::newRow("second pass") << 121 << 1 << 59 << 0;
    // Tick 185 is 65 ticks into the second pass: 60 sliding in, then 5 sliding out, so the source
    // offset is 5.
    QTest::newRow("second pass out") << 185 << 0 << 0 << 5;
  }

  void phasesOverTicks() {
    QFETCH(int, ticks);
    Fixture f;
    f.Tick(ticks);
    QTEST(f.scroll.State().Phase(), "phase");
    QTEST(f.scroll.State().Top(), "top");
    QTEST(f.scroll.State().Source(), "source");
  }

  // The drawn text block lands at T and is read from O.
  void blockPosition_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("shift");  // rows below the block's resting place
    QTest::newRow("sliding in, T 30") << 30 << 30;
    QTest::newRow("sliding in, T 1") << 59 << 1;
    QTest::newRow("at rest") << 60 << 0;
  }

  void blockPosition() {
    QFETCH(int, ticks);
    QFETCH(int, shift);
    // A fixture ticked to rest gives the reference row where ink first appears; sliding in at T
    // must push that row down by exactly T.
    Fixture rest;
    rest.Tick(60);
    const int restRow = FirstInkRow(rest.Grab());
    QVERIFY(restRow >= 0);
    Fixture f;
    f.Tick(ticks);
    QCOMPARE(FirstInkRow(f.Grab()), restRow + shift);
  }

  void slidingOutMovesTheBlockUp() {
    Fixture f;
    f.Tick(60);
    const QImage atRest = f.Grab();
    f.Tick(7);
    const QImage moved = f.Grab();
    // After 7 more ticks, every shown row y must equal row y + 7 of the resting image. The loop
    // stops at y 52 so that y + 7 stays inside the image.
    for (int y = 0; y + 7 < kHeight; ++y) {
      for (int x = 0; x < atRest.width(); ++x) {
        if (moved.pixelColor(x, y) != atRest.pixelColor(x, y + 7)) {
          QFAIL(qPrintable(QStringLiteral("row %1 is not row %2 of the block").arg(y).arg(y + 7)));
        }
      }
    }
    // Nothing is shown below the block's end.
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (int x = 0; x < moved.width(); ++x) QCOMPARE(moved.pixelColor(x, kHeight - 1), face);
  }

  // The timer starts with period 30. A mouse move stops it, and leaving restarts it with period
  // 10, not the first period.
  void timerPeriods() {
    Fixture f;
    QVERIFY(f.scroll.TimerActive());
    QCOMPARE(f.scroll.TimerInterval(), 30);
    f.Move(10);
    QVERIFY(!f.scroll.TimerActive());
    f.Leave();
    QVERIFY(f.scroll.TimerActive());
    QCOMPARE(f.scroll.TimerInterval(), 10);
  }

  // Tick 20 leaves T at 40. The five ticks under the mouse must not move it, and after Leave five
  // ticks bring it to 35.
  void pauseUnderTheMouse() {
    Fixture f;
    f.Tick(20);
    f.Move(10);
    QVERIFY(!f.scroll.State().Running());
    f.Tick(5);
    QCOMPARE(f.scroll.State().Top(), 40);
    f.Leave();
    QVERIFY(f.scroll.State().Running());
    f.Tick(5);
    QCOMPARE(f.scroll.State().Top(), 35);
  }

  void firstMoveOnlyPauses() {
    Fixture f;
    f.Tick(60);
    f.Grab();
    f.Move(DefaultLineHeight() / 2);
    for (const orlamo::ScrollLine &line : f.scroll.Lines()) QVERIFY(!line.hot);
  }

  // Which line is hot for a mouse y, with the block at rest (tick 60), slid
  // out by 10 (tick 70) or sliding in at T 30 (tick 30). y is given in line
  // heights plus pixels.
  void hotLine_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("hot");  // -1: none
    QTest::newRow("rest, first line") << 60 << 0 << 1 << 0;
    QTest::newRow("rest, plain line has no link") << 60 << 1 << 1 << -1;
    QTest::newRow("rest, last pixel of the first band") << 60 << 1 << -1 << 0;
    QTest::newRow("rest, third line") << 60 << 2 << 1 << 2;
    QTest::newRow("rest, below the lines") << 60 << 3 << 1 << -1;
    QTest::newRow("slid out 10, band of line 2 begins 10 higher") << 70 << 2 << -10 << 2;
    QTest::newRow("slid out 10, just above line 2") << 70 << 2 << -11 << -1;
    QTest::newRow("sliding in, above the block") << 30 << 0 << 10 << -1;
    QTest::newRow("sliding in, first line at T") << 30 << 0 << 31 << 0;
  }

  void hotLine() {
    QFETCH(int, ticks);
    QFETCH(int, bands);
    QFETCH(int, pixels);
    QFETCH(int, hot);
    Fixture f;
    f.Tick(ticks);
    f.Grab();
    QCOMPARE(f.scroll.LineHeight(), DefaultLineHeight());
    // Because the first move only pauses, a second move is needed to pick the hot line.
    f.Move(0);  // pauses
    f.Move(bands * DefaultLineHeight() + pixels);
    const auto &lines = f.scroll.Lines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) QCOMPARE(lines[i].hot, i == hot);
    // A hot line brings the pointing hand and the hover colour. The text colour must appear in
    // every row of the table.
    QCOMPARE(f.scroll.cursor().shape(), hot >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const QImage image = f.Grab();
    QCOMPARE(HasColor(image, kHover), hot >= 0);
    QVERIFY(HasColor(image, kText));
  }

  void leaveClearsHotLines() {
    Fixture f;
    f.Tick(60);
    f.Grab();  // the line height is known from the first paint on
    f.Move(0);
    f.Move(1);
    QVERIFY(f.scroll.Lines()[0].hot);
    f.Leave();
    QVERIFY(!f.scroll.Lines()[0].hot);
    QCOMPARE(f.scroll.cursor().shape(), Qt::ArrowCursor);
  }

  void click_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("visited");
    QTest::newRow("link opens") << 1 << true << "https://a.example/" << true;
    QTest::newRow("link fails to open") << 1 << false << "https://a.example/" << false;
    QTest::newRow("plain line") << DefaultLineHeight() + 1 << true << "" << false;
  }

  void click() {
    QFETCH(int, y);
    QFETCH(bool, opens);
    QFETCH(QString, opened);
    QFETCH(bool, visited);
    Fixture f;
    QStringList calls;
    // Records each URL, then returns the row's success flag through the comma operator.
    f.scroll.SetOpener([&](const QUrl &url) { return calls << url.toString(), opens; });
    f.Tick(60);
    f.Grab();
    f.Move(0);
    f.Move(y);
    QTest::mouseClick(&f.scroll, Qt::LeftButton, {}, QPoint(20, y));
    QCOMPARE(calls, opened.isEmpty() ? QStringList{} : QStringList{opened});
    QCOMPARE(f.scroll.Lines()[0].visited, visited);
    QCOMPARE(f.scroll.Clicked(), visited);
    if (visited) {
      // Leave clears the hover, so the next paint shows the visited colour.
      f.Leave();
      QVERIFY(HasColor(f.Grab(), kVisited));
    }
  }
};

QTEST_MAIN(ScrollHotStaticTest)
#include "scroll_hot_static_test.moc"
