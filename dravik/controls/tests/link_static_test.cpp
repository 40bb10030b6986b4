// The text link: colours by state, underline by mode while the mouse comes
// and goes, the fit to its text keeping the aligned edge, clicks, tool tip.

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>

#include "dravik/controls/link_static.h"
#include "dravik/controls/tests/test_palette.h"

using orlamo::LinkStatic;

namespace {

// These three expected text colours differ from the palette's Button colour, so background pixels
// never match them.
const QColor kLink(0, 0, 238);
const QColor kVisited(85, 26, 139);
const QColor kHover(255, 0, 0);
const QString kText = QStringLiteral("Tekvora");

// A link with a crisp font, so text pixels carry exactly the text colour.
struct Fixture {
  QWidget holder;
  LinkStatic *link;
  // The fixture stores this point so the link's cursor probe reports it.
  QPoint mouse{-100, -100};  // global; outside unless a test moves it in

  Fixture() : link(new LinkStatic(&holder)) {
    holder.resize(400, 100);
    QFont font = link->font();
    font.setPixelSize(20);
    font.setStyleStrategy(QFont::NoAntialias);
    link->setFont(font);
    link->setText(kText);
    link->setGeometry(10, 10, 300, 40);
    // The probe makes the link's leave checks depend only on `mouse`, not on the real cursor.
    link->SetCursorProbe([this] { return mouse; });
  }

  void MoveIn() {
    // The stored point moves inside before the move event, so the probe agrees with the event.
    mouse = link->mapToGlobal(QPoint(3, 3));
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(mouse), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &move);
  }

  // The leave check of the running timer, with the mouse outside.
  void MoveOut() {
    mouse = QPoint(-100, -100);
    // The timer slot is called directly instead of waiting for the timer to fire.
    link->OnTimer();
  }
};

// The widest run of one colour in any row: an underline spans the text.
int LongestRowCount(const QImage &image, const QColor &color) {
  // Counts every matching pixel in a row, wherever it lies, and keeps the largest count over all
  // rows.
  int best = 0;
  for (int y = 0; y < image.height(); ++y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == color;
    best = std::max(best, count);
  }
  return best;
}

bool HasUnderline(LinkStatic &link, const QColor &color) {
  const int textWidth = QFontMetrics(link.font()).horizontalAdvance(kText);
  // An underline needs one row covering at least 90% of the text advance; example: an advance of
  // 80 needs 72 pixels, which glyph rows alone do not reach.
  return LongestRowCount(link.grab().toImage(), color) >= textWidth * 9 / 10;
}

bool HasPixel(LinkStatic &link, const QColor &color) {
  // True if the colour appears anywhere in the grab.
  return LongestRowCount(link.grab().toImage(), color) > 0;
}

}  // namespace

class LinkStaticTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { orlamo::test::UseDistinctPalette(); }

  void colours_data() {
    QTest::addColumn<bool>("visited");
    QTest::addColumn<bool>("over");
    QTest::addColumn<QColor>("color");
    QTest::newRow("link") << false << false << kLink;
    QTest::newRow("visited") << true << false << kVisited;
    QTest::newRow("over") << false << true << kHover;
    // Hover colour wins over visited.
    QTest::newRow("visited-over") << true << true << kHover;
  }

  void colours() {
    QFETCH(bool, visited);
    QFETCH(bool, over);
    QFETCH(QColor, color);
    Fixture f;
    f.link->SetVisited(visited);
    if (over) f.MoveIn();
    QCOMPARE(f.link->CurrentTextColor(), color);
    QVERIFY(HasPixel(*f.link, color));
    for (const QColor &other : {kLink, kVisited, kHover}) {
      if (other != color) QVERIFY(!HasPixel(*f.link, other));
    }
    const QImage image = f.link->grab().toImage();
    // The bottom-right corner of the 300 by 40 link lies past the text and must show the Button
    // background.
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1),
             QApplication::palette().color(QPalette::Button));
  }

  void underline_data() {
    QTest::addColumn<int>("mode");
    // Mode -1 underlines only while the mouse is over, 1 always and 0 never; 'o' runs the leave
    // check with the mouse outside.
    QTest::addColumn<QString>("moves");  // i: mouse in, o: mouse found outside
    QTest::addColumn<bool>("underlined");
    QTest::addColumn<QColor>("color");
    QTest::newRow("hover mode, resting") << -1 << "" << false << kLink;
    QTest::newRow("hover mode, over") << -1 << "i" << true << kHover;
    QTest::newRow("hover mode, left again") << -1 << "io" << false << kLink;
    QTest::newRow("hover mode, back over") << -1 << "ioi" << true << kHover;
    QTest::newRow("always, resting") << 1 << "" << true << kLink;
    QTest::newRow("always, over") << 1 << "i" << true << kHover;
    QTest::newRow("always, left again") << 1 << "io" << true << kLink;
    QTest::newRow("never, over") << 0 << "i" << false << kHover;
    QTest::newRow("never, left again") << 0 << "io" << false << kLink;
  }

  void underline() {
    QFETCH(int, mode);
    QFETCH(QString, moves);
    QFETCH(bool, underlined);
    QFETCH(QColor, color);
    Fixture f;
    f.link->SetUnderline(mode);
    for (QChar move : moves) {
      if (move == 'i') f.MoveIn();
      if (move == 'o') f.MoveOut();
    }
    // The link counts as over exactly when the expected colour is the hover colour.
    QCOMPARE(f.link->IsOver(), color == kHover);
    QCOMPARE(HasUnderline(*f.link, color), underlined);
  }

  void leaveCheckKeepsHoverWhileInside() {
    Fixture f;
    f.MoveIn();
    // A leave check with the mouse still inside must keep the hover state and its underline.
    f.link->OnTimer();
    QVERIFY(f.link->IsOver());
    QVERIFY(HasUnderline(*f.link, kHover));
  }

  void fitToText_data() {
    QTest::addColumn<int>("alignment");
    // Lists which edges or centres must stay put when the link shrinks to its text.
    QTest::addColumn<QString>("kept");
    QTest::newRow("left, centred vertically")
        << int(Qt::AlignLeft | Qt::AlignVCenter) << "left vcentre";
    QTest::newRow("left, top") << int(Qt::AlignLeft | Qt::AlignTop) << "left top";
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignTop) << "right top";
    QTest::newRow("centre") << int(Qt::AlignHCenter | Qt::AlignTop) << "hcentre top";
    QTest::newRow("right, centred vertically")
        << int(Qt::AlignRight | Qt::AlignVCenter) << "right vcentre";
  }

  void fitToText() {
    QFETCH(int, alignment);
    QFETCH(QString, kept);
    Fixture f;
    f.link->setAlignment(Qt::Alignment(alignment));
    const QRect before = f.link->geometry();
    f.link->AdjustToFit();
    const QRect after = f.link->geometry();

    QFont underlined = f.link->font();
    underlined.setUnderline(true);
    const QFontMetrics metrics(underlined);
    // The fitted size follows the metrics of the underlined font: the text advance by the line
    // height.
    QCOMPARE(after.size(), QSize(metrics.horizontalAdvance(kText), metrics.height()));
    if (kept.contains("left")) QCOMPARE(after.left(), before.left());
    if (kept.contains("right")) QCOMPARE(after.x() + after.width(), before.x() + before.width());
    if (kept.contains("hcentre")) {
      // Doubled coordinates avoid half pixels, with one pixel allowed for rounding; example:
      // before x 10, width 300 gives 320, so a 70-wide result needs x 125.
      QVERIFY(qAbs(2 * after.x() + after.width() - (2 * before.x() + before.width())) <= 1);
    }
    if (kept.contains("top")) QCOMPARE(after.top(), before.top());
    if (kept.contains("vcentre")) {
      QVERIFY(qAbs(2 * after.y() + after.height() - (2 * before.y() + before.height())) <= 1);
    }
  }

  void noFitWhenTurnedOff() {
    Fixture f;
    f.link->SetAdjustToFit(false);
    f.link->SetURL(QStringLiteral("C"));
    // With fitting off, SetURL leaves the fixture's original geometry unchanged.
    QCOMPARE(f.link->geometry(), QRect(10, 10, 300, 40));
  }

  void setUrlFitsAndKeepsTheVendorToolTip() {
    Fixture f;
    f.link->SetURL(QStringLiteral("C"));
    QCOMPARE(f.link->URL(), QStringLiteral("C"));
    QCOMPARE(f.link->width(), QFontMetrics(f.link->font()).horizontalAdvance(kText));
    // The URL is stored as given, yet the tool tip shows VendorAddress() and the link shrinks to
    // its text width.
    QCOMPARE(f.link->toolTip(), LinkStatic::VendorAddress());
    QCOMPARE(f.link->cursor().shape(), Qt::PointingHandCursor);
  }

  void emptyTextShowsTheVendorAddress() {
    QWidget holder;
    auto *link = new LinkStatic(&holder);
    holder.show();
    // A link given no text shows VendorAddress() once its window is shown.
    QCOMPARE(link->text(), LinkStatic::VendorAddress());
  }

  void click_data() {
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("visited");
    QTest::addColumn<QString>("reported");
    QTest::newRow("browser opens") << true << true << QString();
    QTest::newRow("nothing opens the address")
        << false << false
        << "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
           "filename extension.";
  }

  void click() {
    QFETCH(bool, opens);
    QFETCH(bool, visited);
    QFETCH(QString, reported);
    Fixture f;
    f.link->SetURL(QStringLiteral("C"));
    QList<QUrl> opened;
    QStringList reports;
    // The opener records each URL and then, through the comma operator, returns the row's `opens`
    // result; the handler query returns a null string.
    f.link->Launcher().SetOpener([&](const QUrl &url) { return opened << url, opens; });
    f.link->Launcher().SetHandlerQuery([] { return QString(); });
    f.link->SetErrorReporter([&](const QString &text) { reports << text; });
    f.MoveIn();
    QTest::mouseClick(f.link, Qt::LeftButton, {}, QPoint(3, 3));

    // The click opens VendorAddress(), not the "C" set before, and URL() reports that address
    // afterwards.
    QCOMPARE(opened, QList<QUrl>{QUrl(LinkStatic::VendorAddress())});
    QCOMPARE(f.link->URL(), LinkStatic::VendorAddress());
    // Only a successful open marks the link visited.
    QCOMPARE(f.link->Visited(), visited);
    // After the click the link is no longer in the hover state.
    QVERIFY(!f.link->IsOver());
    // A failed open reports the message once through the error reporter; a successful one reports
    // nothing.
    QCOMPARE(reports, reported.isNull() ? QStringList{} : QStringList{reported});
    // The redrawn text uses the visited colour only when the open succeeded.
    QVERIFY(HasPixel(*f.link, visited ? kVisited : kLink));
  }
};

QTEST_MAIN(LinkStaticTest)
#include "link_static_test.moc"
