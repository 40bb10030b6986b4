// The picture button: the frame of its strip shown per state, the pauses
// at each change, the frame size of its strips and its tool tip.

#include <QEnterEvent>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <vector>

#include "dravik/controls/hover_button.h"
#include "dravik/controls/tests/test_palette.h"

using orlamo::CHoverButton;

namespace {

// The three frame colours differ from one another and from the yellow filler, so Shows() can tell
// exactly which frame is drawn.
const QColor kNormal(200, 30, 30);
const QColor kPressed(30, 160, 30);
const QColor kHover(30, 30, 200);

// A strip of three solid frames of width `frameWidth`, plus `extra` columns
// in a fourth colour that no frame may show.
QString WriteStrip(const QTemporaryDir &dir, int frameWidth, int height, int extra) {
  // Example: frameWidth 33 with extra 1 gives a strip 100 pixels wide.
  QImage strip(3 * frameWidth + extra, height, QImage::Format_RGB32);
  // The yellow fill stays visible only in the `extra` columns at the right edge.
  strip.fill(QColor(255, 255, 0));
  QPainter painter(&strip);
  painter.fillRect(0, 0, frameWidth, height, kNormal);
  painter.fillRect(frameWidth, 0, frameWidth, height, kPressed);
  painter.fillRect(2 * frameWidth, 0, frameWidth, height, kHover);
  painter.end();
  // The file name carries the strip width, so strips of different widths get separate files in the
  // shared directory.
  const QString path = dir.filePath(QStringLiteral("strip%1.png").arg(strip.width()));
  strip.save(path);
  return path;
}

void Enter(QWidget &widget) {
  // The event carries local, window and global positions and is delivered synchronously, so no
  // real mouse is needed.
  QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(&widget, &event);
}

void Leave(QWidget &widget) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(&widget, &event);
}

// Every pixel of the grabbed button has this colour.
bool Shows(CHoverButton &button, const QColor &color) {
  // An all-matching image returns true; a null image skips both loops and returns false through
  // isNull().
  const QImage image = button.grab().toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != color) return false;
    }
  }
  return !image.isNull();
}

}  // namespace

class HoverButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    orlamo::test::UseDistinctPalette();
    // Every strip file is written into dir_, so the temporary directory must exist first.
    QVERIFY(dir_.isValid());
  }

  // The expected frame width is the strip width divided by three, rounded down: 207/3 = 69, 100/3
  // = 33 with 1 left, 62/3 = 20 with 2 left.
  void frameSize_data() {
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("extra");
    QTest::addRow("Next strip, 207 wide") << 69 << 0;
    QTest::addRow("folder strip, 100 wide") << 33 << 1;
    QTest::addRow("two columns left over") << 20 << 2;
  }

  void frameSize() {
    QFETCH(int, frameWidth);
    QFETCH(int, extra);
    CHoverButton button;
    QVERIFY(button.LoadBitmapFile(WriteStrip(dir_, frameWidth, 20, extra)));
    QCOMPARE(button.FrameSize(), QSize(frameWidth, 20));
    QCOMPARE(button.size(), QSize(frameWidth, 20));
    // The hover frame is the last one shown; the left-over columns never are.
    Enter(button);
    // The hover frame starts at 2 * frameWidth and is frameWidth wide, so a fully blue grab proves
    // the yellow columns are cut off.
    QVERIFY(Shows(button, kHover));
  }

  // The rows show that pressed outranks hover and that a disabled button shows the normal frame
  // even under the mouse.
  void frameByState_data() {
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("frame");
    QTest::addRow("normal") << false << false << true << kNormal;
    QTest::addRow("hover") << true << false << true << kHover;
    QTest::addRow("pressed") << false << true << true << kPressed;
    QTest::addRow("hover-pressed") << true << true << true << kPressed;
    QTest::addRow("disabled") << false << false << false << kNormal;
    QTest::addRow("disabled under the mouse") << true << false << false << kNormal;
  }

  void frameByState() {
    QFETCH(bool, hover);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(QColor, frame);
    CHoverButton button;
    std::vector<int> pauses;
    // The pause hook records each requested length instead of waiting, so the test runs without
    // delay.
    button.SetPause([&](int ms) { pauses.push_back(ms); });
    QVERIFY(button.LoadBitmapFile(WriteStrip(dir_, 37, 38, 0)));
    if (hover) Enter(button);
    if (pressed) QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // Enabling or disabling comes after enter and press, so the disabled rows check that the state
    // change overrides both.
    button.setEnabled(enabled);
    // Clearing here keeps only the pauses made while Shows() grabs the button.
    pauses.clear();
    QVERIFY(Shows(button, frame));
    // Only drawing the pressed frame pauses, for 80 ms.
    QCOMPARE(pauses, frame == kPressed ? std::vector<int>{80} : std::vector<int>{});
  }

  void enterAndLeave() {
    CHoverButton button;
    std::vector<int> pauses;
    button.SetPause([&](int ms) { pauses.push_back(ms); });
    QVERIFY(button.LoadBitmapFile(WriteStrip(dir_, 37, 38, 0)));
    QVERIFY(Shows(button, kNormal));

    Enter(button);
    QVERIFY(button.IsHover());
    QVERIFY(Shows(button, kHover));
    // Entering pauses once for 40 ms; leaving adds a second 40 ms pause.
    QCOMPARE(pauses, std::vector<int>{40});

    Leave(button);
    QVERIFY(!button.IsHover());
    QVERIFY(Shows(button, kNormal));
    QCOMPARE(pauses, (std::vector<int>{40, 40}));
  }

  void greyShadesTakeTheButtonColours() {
    // A 30-wide strip gives 10 by 10 frames, so the marked pixels at x 1 to 3 lie in the first
    // (normal) frame.
    QImage strip(30, 10, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    strip.setPixelColor(1, 1, QColor(128, 128, 128));
    strip.setPixelColor(2, 1, QColor(223, 223, 223));
    strip.setPixelColor(3, 1, QColor(10, 200, 10));
    const QString path = dir_.filePath(QStringLiteral("grey.png"));
    QVERIFY(strip.save(path));
    CHoverButton button;
    QVERIFY(button.LoadBitmapFile(path));
    const QImage image = button.grab().toImage();
    const QPalette palette = QApplication::palette();
    // The expected mapping: 192 grey becomes Button, 128 grey Dark, 223 grey Midlight, and any
    // other colour stays as it is.
    QCOMPARE(image.pixelColor(0, 0), palette.color(QPalette::Button));
    QCOMPARE(image.pixelColor(1, 1), palette.color(QPalette::Dark));
    QCOMPARE(image.pixelColor(2, 1), palette.color(QPalette::Midlight));
    QCOMPARE(image.pixelColor(3, 1), QColor(10, 200, 10));
  }

  // Each row pairs a number passed to LoadBitmap with the frame size expected for that strip.
  void programStrips_data() {
    QTest::addColumn<int>("bitmap");
    QTest::addColumn<QSize>("frame");
    QTest::addRow("Next") << 145 << QSize(69, 40);
    QTest::addRow("Language") << 148 << QSize(37, 38);
    QTest::addRow("Help") << 150 << QSize(37, 38);
    QTest::addRow("Exit") << 153 << QSize(37, 38);
    QTest::addRow("About") << 177 << QSize(37, 38);
    QTest::addRow("destination folder") << 191 << QSize(33, 20);
  }

  void programStrips() {
    QFETCH(int, bitmap);
    QFETCH(QSize, frame);
    CHoverButton button;
    QVERIFY(button.LoadBitmap(bitmap));
    QCOMPARE(button.FrameSize(), frame);
    // Loading also resizes the button to one frame.
    QCOMPARE(button.size(), frame);
  }

  void missingStripIsRefused() {
    CHoverButton button;
    // A failed load returns false and leaves FrameSize() as an invalid QSize.
    QVERIFY(!button.LoadBitmapFile(dir_.filePath(QStringLiteral("missing.png"))));
    QVERIFY(!button.FrameSize().isValid());
  }

  void toolTip_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("activate");
    QTest::addColumn<QString>("shown");
    QTest::addRow("one text") << QStringList{"Next"} << true << "Next";
    // Texts are applied in order with the same activate flag; a later non-empty text replaces the
    // earlier one.
    QTest::addRow("second text replaces the first") << QStringList{"Next", "Suivant"} << true
                                                    << "Suivant";
    // An empty text leaves the earlier text in place.
    QTest::addRow("empty text keeps the previous")
        << QStringList{"Help", ""} << true << "Help";
    QTest::addRow("inactive tool tip shows nothing") << QStringList{"Help"} << false << "";
  }

  void toolTip() {
    QFETCH(QStringList, texts);
    QFETCH(bool, activate);
    QFETCH(QString, shown);
    QWidget window;
    // The window owns the button as its parent and deletes it on return.
    auto *button = new CHoverButton(&window);
    QVERIFY(button->LoadBitmapFile(WriteStrip(dir_, 37, 38, 0)));
    for (const QString &text : texts) button->SetToolTipText(text, activate);
    window.show();
    // The window must be exposed before a ToolTip help event can make QToolTip show anything.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(button->toolTip(), shown);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &help);
    // QToolTip::text() returns the text actually on screen, which is empty when nothing is shown.
    QCOMPARE(QToolTip::text(), shown);
    // Hiding the tip keeps the next row from seeing this row's text.
    QToolTip::hideText();
  }

 private:
  // Shared by every test and removed with the test object.
  QTemporaryDir dir_;
};

QTEST_MAIN(HoverButtonTest)
#include "hover_button_test.moc"
