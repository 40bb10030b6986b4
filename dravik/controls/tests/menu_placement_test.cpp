// Where a menu and a submenu go near each edge of the desktop.

#include <QTest>

#include "dravik/controls/menu_placement.h"

class MenuPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void menu_data() {
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("expected");
    const QRect d(0, 0, 800, 600);
    const QSize s(100, 150);
    // On the 800 by 600 desktop, a menu at x 750 would end at 850, so it flips left to 750 - 100 =
    // 650. At y 500 it would end at 650, so it goes above to 500 - 150 = 350.
    QTest::newRow("room right and below") << d << s << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("near the right edge: to the left")
        << d << s << QPoint(750, 100) << QPoint(650, 100);
    QTest::newRow("near the bottom edge: above") << d << s << QPoint(100, 500)
                                                 << QPoint(100, 350);
    QTest::newRow("near the bottom right corner: left and above")
        << d << s << QPoint(750, 500) << QPoint(650, 350);
    QTest::newRow("near the left and bottom edges: above")
        << d << s << QPoint(20, 500) << QPoint(20, 350);
    QTest::newRow("near the top edge: below") << d << s << QPoint(100, 2) << QPoint(100, 2);
    // Touching the edge already counts as no room: 700 + 100 = 800 flips to 600, while 699 + 100 =
    // 799 keeps the point. Likewise 450 + 150 = 600 moves the menu up to 300.
    QTest::newRow("right edge touched exactly counts as no room")
        << d << s << QPoint(700, 100) << QPoint(600, 100);
    QTest::newRow("one pixel short of the right edge fits")
        << d << s << QPoint(699, 100) << QPoint(699, 100);
    QTest::newRow("bottom edge touched exactly counts as no room")
        << d << s << QPoint(100, 450) << QPoint(100, 300);
    QTest::newRow("left edge touched exactly: not to the left")
        << d << s << QPoint(100, 460) << QPoint(100, 310);
    // A 590-pixel menu would end at 690 below the point and start at -490 above it, so neither
    // side fits and the point is returned unchanged.
    QTest::newRow("too tall for either side stays at the point")
        << d << QSize(100, 590) << QPoint(100, 100) << QPoint(100, 100);
    // Here the bound is the right side of this desktop, at 1600: 1550 + 100 = 1650, so the menu
    // flips to 1450.
    QTest::newRow("second screen to the right")
        << QRect(800, 0, 800, 600) << s << QPoint(1550, 100) << QPoint(1450, 100);
    QTest::newRow("second screen: left edge of that screen")
        << QRect(800, 0, 800, 600) << QSize(100, 590) << QPoint(850, 100)
        << QPoint(850, 100);
  }

  void menu() {
    QFETCH(QRect, desktop);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QTEST(orlamo::PlaceMenu(size, at, desktop), "expected");
  }

  // The parent item R is 150 by 20; the submenu 100 by 150 unless given.
  void submenu_data() {
    QTest::addColumn<QRect>("item");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");
    const QSize s(100, 150);
    // The submenu starts at the item's right side, 300 + 150 = 450, level with the item's top.
    // Near the bottom it rises so its bottom meets the item's: 520 - 150 = 370.
    QTest::newRow("right-down") << QRect(300, 200, 150, 20) << s << QPoint(450, 200);
    QTest::newRow("near the right edge: left-down")
        << QRect(640, 200, 150, 20) << s << QPoint(540, 200);
    QTest::newRow("near the bottom edge: right-up, bottoms aligned")
        << QRect(300, 500, 150, 20) << s << QPoint(450, 370);
    QTest::newRow("near the bottom right corner: left-up")
        << QRect(640, 500, 150, 20) << s << QPoint(540, 370);
    QTest::newRow("near the top edge: down") << QRect(300, 0, 150, 20) << s << QPoint(450, 0);
    QTest::newRow("near the left edge: right") << QRect(0, 200, 150, 20) << s
                                               << QPoint(150, 200);
    QTest::newRow("right edge touched exactly: left")
        << QRect(550, 200, 150, 20) << s << QPoint(450, 200);
    // When nothing fits, the left-up candidate is clamped. For 590 tall it gives y = 40 - 590,
    // which is pulled to 0. For 500 wide it gives (-200, 70), and x becomes 0.
    QTest::newRow("too tall for both: last candidate, left-up, moved onto the desktop")
        << QRect(300, 20, 150, 20) << QSize(100, 590) << QPoint(200, 0);
    QTest::newRow("too wide for both: last candidate, left-up, moved onto the desktop")
        << QRect(300, 200, 150, 20) << QSize(500, 150) << QPoint(0, 70);
  }

  void submenu() {
    QFETCH(QRect, item);
    QFETCH(QSize, size);
    QTEST(orlamo::PlaceSubmenu(size, item, QRect(0, 0, 800, 600)), "expected");
  }
};

QTEST_MAIN(MenuPlacementTest)
#include "menu_placement_test.moc"
