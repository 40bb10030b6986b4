// The splash fade: its alphas, its end, its window's place; and the real
// program ending by itself with its exit code.

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "splash/fade_sequence.h"
#include "splash/splash_host_dialog.h"
#include "splash/splash_window.h"

using namespace orlamo;

namespace {

// 10 thirteen times, then 11 to 35 one by one, then 37, 39, 41 and 43.
std::vector<int> ExpectedAlphas() {
  // The fade's step starts at 45 and grows by 4 before each alpha: steps 49 to 97 add 0 to the
  // level (thirteen tens), 101 to 197 add 1 (11 to 35), 201 to 213 add 2 (37 to 43); once the step
  // passes 210 the next tick ends the fade, giving 42 alphas.
  std::vector<int> alphas(13, 10);
  for (int a = 11; a <= 35; ++a) alphas.push_back(a);
  for (int a : {37, 39, 41, 43}) alphas.push_back(a);
  return alphas;
}

}  // namespace

class SplashTest : public QObject {
  Q_OBJECT

 private slots:
  void alphaSequence() {
    FadeSequence fade;
    std::vector<int> alphas;
    while (const std::optional<std::uint8_t> alpha = fade.Tick()) alphas.push_back(*alpha);
    QCOMPARE(alphas, ExpectedAlphas());
    // The tick after the end keeps ending.
    QVERIFY(!fade.Tick().has_value());
    // The product of (1 − alpha/255) over the 42 blends must leave between 2 and 4 % of the
    // picture hidden.
    QVERIFY2(fade.Opacity() > 0.96 && fade.Opacity() < 0.98, qPrintable(QString::number(fade.Opacity())));
  }

  void opacityAccumulates_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("opacity");
    // One blend of alpha 10 shows 10/255; two show 1 − (245/255)², about 0.077.
    QTest::newRow("first-blend") << 1 << 10.0 / 255;
    QTest::newRow("two-blends") << 2 << 1 - (245.0 / 255) * (245.0 / 255);
  }
  void opacityAccumulates() {
    QFETCH(int, ticks);
    QFETCH(double, opacity);
    SplashWindow window;
    // The default finish would exit the application, so it is replaced.
    window.SetFinish([](int) {});
    for (int i = 0; i < ticks; ++i) window.OnFadeTick();
    // OnFadeTick aims at the middle of the nearest 1/255 step, so the read-back opacity must lie
    // within half a step of the exact value.
    QVERIFY2(qAbs(window.windowOpacity() - opacity) <= 0.5 / 255, qPrintable(QString::number(window.windowOpacity())));
  }

  void endsOnTheFortyThirdTick() {
    SplashWindow window;
    std::vector<std::pair<int, int>> finished;  // tick, exit code
    window.SetFinish([&](int code) { finished.emplace_back(window.Ticks(), code); });
    // Fifty calls exceed the 43 ticks; finished_ makes the finish run once, at tick 43 with code
    // 1, since ticks_ is counted before the fade is asked.
    for (int i = 0; i < 50; ++i) window.OnFadeTick();
    QCOMPARE(finished, (std::vector<std::pair<int, int>>{{43, 1}}));
  }

  void tickDeadlines_data() {
    QTest::addColumn<int>("tick");
    QTest::addColumn<int>("ms");
    // Each deadline is tick × 15.625 ms rounded: 15.625 → 16, 31.25 → 31, 125 exact, 671.875 →
    // 672.
    QTest::newRow("first") << 1 << 16;
    QTest::newRow("second") << 2 << 31;
    QTest::newRow("eighth") << 8 << 125;
    QTest::newRow("last") << 43 << 672;
  }
  void tickDeadlines() {
    QFETCH(int, tick);
    QFETCH(int, ms);
    QCOMPARE(FadeTickDeadlineMs(tick), ms);
  }

  void pictureSizeAndPlace() {
    SplashHostDialog host;
    SplashWindow *picture = host.Picture();
    QVERIFY(picture != nullptr);
    QCOMPARE(picture->size(), QSize(502, 238));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(picture->geometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(picture->geometry().center().y() - area.center().y()) <= 1);
    // 264 × 121 is 176 × 6 / 4 and 75 × 13 / 8 in integer division.
    QCOMPARE(host.size(), QSize(264, 121));
    QCOMPARE(host.pos(), QPoint(0, 0));
    // The picture window shows the product picture, the host the slogan.
    const QImage product(QStringLiteral(":/bitmaps/139.png"));
    // grab renders paintEvent, so two corners and the middle must match resource 139 pixel for
    // pixel.
    const QImage shot = picture->grab().toImage();
    for (const QPoint p : {QPoint(5, 5), QPoint(250, 120), QPoint(497, 233)})
      QCOMPARE(shot.pixelColor(p), product.pixelColor(p));
    const QImage slogan(QStringLiteral(":/bitmaps/136.png"));
    QCOMPARE(host.grab().toImage().pixelColor(2, 50), slogan.pixelColor(2, 50));
  }

  void programEndsWithItsExitCode() {
    QProcess splash;
    // The built program runs with no arguments and no time limit; it must end on its own,
    // normally, with code 1 and nothing on standard output.
    splash.start(QStringLiteral(SPLASH_PROGRAM), {});
    QVERIFY(splash.waitForStarted(-1));
    QVERIFY(splash.waitForFinished(-1));
    QCOMPARE(splash.exitStatus(), QProcess::NormalExit);
    QCOMPARE(splash.exitCode(), 1);
    QVERIFY(splash.readAllStandardOutput().isEmpty());
  }
};

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
