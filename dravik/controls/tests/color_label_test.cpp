// The colour label: its text and face colours, and the system defaults that
// an invalid colour (the "no colour" value) stands for.

#include <QImage>
#include <QTest>

#include "dravik/controls/color_label.h"
#include "dravik/controls/tests/test_palette.h"

using orlamo::ColorLabel;

namespace {

// Colours set first and then possibly reset; invalid means "not set".
struct Setting {
  QColor text;
  QColor background;
};

// Counts pixels that exactly equal the colour, so any blended edge pixel matches neither colour;
// the final check in colours() relies on the unantialiased font to avoid such pixels.
int CountPixels(const QImage &image, const QColor &color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == color;
  }
  return count;
}

// Reads the application palette at call time; initTestCase runs before any _data function, so
// these defaults already come from the distinct test palette.
QColor ButtonText() { return QApplication::palette().color(QPalette::ButtonText); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

}  // namespace

// Registers Setting with the meta-type system so QList<Setting> can serve as a QTest data column.
Q_DECLARE_METATYPE(Setting)

class ColorLabelTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { orlamo::test::UseDistinctPalette(); }

  // Each row's settings are applied in order, text colour before background; an invalid QColor
  // sets that colour back to its palette default.
  void colours_data() {
    QTest::addColumn<QList<Setting>>("settings");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    const QColor info(60, 0, 0);
    const QColor sky(150, 205, 220);
    QTest::newRow("system colours at construction") << QList<Setting>{} << ButtonText()
                                                    << ButtonFace();
    QTest::newRow("main window label colours")
        << QList<Setting>{{info, sky}} << info << sky;
    QTest::newRow("text reset to the default")
        << QList<Setting>{{info, sky}, {QColor(), sky}} << ButtonText() << sky;
    QTest::newRow("background reset to the default")
        << QList<Setting>{{info, sky}, {info, QColor()}} << info << ButtonFace();
    QTest::newRow("background changed twice")
        << QList<Setting>{{info, sky}, {info, QColor(10, 120, 10)}} << info
        << QColor(10, 120, 10);
  }

  void colours() {
    QFETCH(QList<Setting>, settings);
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    ColorLabel label;
    // Turning antialiasing off makes every drawn pixel either the text or the background colour,
    // which is what the last comparison needs.
    QFont font = label.font();
    font.setPixelSize(24);
    font.setStyleStrategy(QFont::NoAntialias);
    label.setFont(font);
    label.setText(QStringLiteral("From sector: HHHH"));
    // At 300 by 40, the corner pixels (0, 0) and (299, 39) fall outside the glyphs and must show
    // the face colour.
    label.resize(300, 40);
    for (const Setting &setting : settings) {
      label.SetLabelTextColor(setting.text);
      label.SetLabelBkColor(setting.background);
    }
    QCOMPARE(label.LabelTextColor(), text);
    QCOMPARE(label.LabelBkColor(), background);

    const QImage image = label.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), background);
    QCOMPARE(image.pixelColor(299, 39), background);
    // More than 50 text-coloured pixels shows the string was drawn and not just filled.
    QVERIFY2(CountPixels(image, text) > 50, "the text is not drawn in the text colour");
    // The two counts must cover the whole image, so no third colour appears anywhere.
    QCOMPARE(CountPixels(image, text) + CountPixels(image, background),
             image.width() * image.height());
  }
};

QTEST_MAIN(ColorLabelTest)
#include "color_label_test.moc"
