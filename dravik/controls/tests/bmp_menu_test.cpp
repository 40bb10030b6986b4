// The bitmap menu: what its owner hears and when, the keyboard (including
// the mnemonic rules and the owner's answers), submenus, the mouse,
// placement on a small desktop, closing on activation, and item drawing.

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "dravik/controls/bmp_menu.h"
#include "dravik/controls/bmp_menu_owner.h"
#include "dravik/controls/bmp_menu_tool_bar.h"
#include "dravik/controls/menu_placement.h"
#include "dravik/controls/tests/test_palette.h"

using orlamo::BmpMenuToolBar;
using orlamo::CBmpMenu;
using orlamo::MenuCharAnswer;

namespace {

// Every menu gets this rectangle through SetDesktopRect, so placement is checked against a fixed
// 800 by 600 area rather than the real screen.
const QRect kDesktop(0, 0, 800, 600);

// Item rows of the test menu.
constexpr int kApple = 0;
constexpr int kBanana = 1;
constexpr int kBerry = 2;
// Separator and grayed rows keep their indices, so the constants count them even where the arrow
// keys skip them.
constexpr int kSeparator = 3;
constexpr int kGrayed = 4;
constexpr int kSub = 5;
constexpr int kCherry = 6;

// Records every notification as a line of text.
class RecordingOwner : public QWidget, public orlamo::BmpMenuOwner {
 public:
  // Each hook appends one line, so tests compare whole notification sequences.
  QStringList log;
  QList<int> commands;
  // What OnMenuChar returns for any character; noMatchAsksTheOwner sets it per row.
  MenuCharAnswer answer;
  // The menu whose tracking state OnCommand samples, to check that commands arrive after it
  // closed.
  CBmpMenu *watched = nullptr;
  bool openAtCommand = false;

  // The override is const but must return a non-const pointer, hence the cast.
  QWidget *OwnerWindow() const override { return const_cast<RecordingOwner *>(this); }
  void OnInitMenu(QMenu *menu) override { log << "init " + menu->title(); }
  void OnInitMenuPopup(QMenu *menu) override { log << "init popup " + menu->title(); }
  void OnEnterMenuLoop(QMenu *menu, QWidget *) override { log << "enter " + menu->title(); }
  void OnMenuSelect(int item, unsigned flags, QMenu *) override {
    // Flags are logged in hex; the tests expect 10 for the submenu item and 8 for a checked item.
    log << QStringLiteral("select %1 %2").arg(item).arg(flags, 0, 16);
  }
  MenuCharAnswer OnMenuChar(QChar ch, QMenu *) override {
    log << QStringLiteral("char ") + ch;
    return answer;
  }
  void OnCommand(int id) override {
    log << QStringLiteral("command %1").arg(id);
    commands << id;
    // True would mean the command reached the owner while the menu was still tracking.
    openAtCommand = watched && watched->IsTracking();
  }
  void OnExitMenuLoop() override { log << "exit"; }

  QStringList Selects() const { return log.filter(QStringLiteral("select")); }
};

QAction *AddItem(QMenu &menu, const QString &text, int id) {
  QAction *action = menu.addAction(text);
  // The id goes in the action's data. Commands carry these ids, and so do select lines, except the
  // submenu item, which the tests expect to report its row, 5.
  action->setData(id);
  return action;
}

struct MenuFixture {
  // This title appears in the log as "init main" and "enter main".
  QMenu menu{QStringLiteral("main")};
  QMenu sub{QStringLiteral("sub")};
  RecordingOwner owner;
  CBmpMenu bmpMenu;

  // Rows match the constants: Apple 0, Banana 1, Berry 2, separator 3, Grayed 4, Sub 5, Cherry 6.
  // Banana and Berry share the mnemonic b, and Cherry's marker sits inside its text.
  MenuFixture() {
    AddItem(menu, "&Apple", 1);
    AddItem(menu, "&Banana", 2);
    AddItem(menu, "&Berry", 3);
    menu.addSeparator();
    AddItem(menu, "&Grayed", 4)->setEnabled(false);
    // Set after construction; the log shows it as "init popup &Sub", and its mnemonic is s.
    sub.setTitle("&Sub");
    AddItem(sub, "&One", 11);
    AddItem(sub, "&Two", 12);
    menu.addMenu(&sub);
    AddItem(menu, "C&herry", 5);
    owner.watched = &bmpMenu;
    bmpMenu.SetDesktopRect(kDesktop);
  }

  // (100, 100) leaves room to the right and below on the test desktop.
  bool Open(QPoint at = QPoint(100, 100)) { return bmpMenu.Popup(&menu, at.x(), at.y(), &owner); }

  // The tool bar that has the keyboard: the deepest open menu's.
  BmpMenuToolBar *Keys() {
    // Follows Submenu() down the chain to the menu that has the keyboard.
    CBmpMenu *deepest = &bmpMenu;
    while (deepest->Submenu()) deepest = deepest->Submenu();
    return deepest->ToolBar();
  }

  void Key(int key, const QString &text = QString()) {
    BmpMenuToolBar *bar = Keys();
    // A failed QVERIFY here returns from the helper only, though the test is still marked failed.
    QVERIFY(bar);
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Sent straight to the tool bar, synchronously, with no window focus needed.
    QApplication::sendEvent(bar, &event);
  }

  // The key code is the upper-case letter and the text is the character as typed.
  void Char(char ch) { Key(QChar(ch).toUpper().unicode(), QString(QChar(ch))); }

  void MoveTo(BmpMenuToolBar *bar, QPoint point) {
    // Local and global positions are both given, with no button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(point), bar->mapToGlobal(QPointF(point)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
  }

  void MoveOver(BmpMenuToolBar *bar, int row, QPoint offset = QPoint(4, 3)) {
    MoveTo(bar, bar->ItemRect(row).topLeft() + offset);
  }
};

// One pass of the event loop; the tests expect commands to reach the owner only after such a pass.
void Deliver() { QCoreApplication::processEvents(); }

// Read from the application palette, which initTestCase makes distinct for each role.
QColor Role(QPalette::ColorRole role) { return QApplication::palette().color(role); }
QColor MenuColor() { return Role(QPalette::Window); }
QColor MenuText() { return Role(QPalette::WindowText); }
QColor Highlight() { return Role(QPalette::Highlight); }
QColor HighlightText() { return Role(QPalette::HighlightedText); }
QColor BtnHighlight() { return Role(QPalette::Light); }
QColor BtnShadow() { return Role(QPalette::Dark); }
QColor BtnText() { return Role(QPalette::ButtonText); }
QColor GrayText() { return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText); }

int Count(const QImage &image, const QRect &area, const QColor &color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // QRect bottom() and right() are inclusive, so every pixel of the area is counted.
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == color;
  }
  return count;
}

// A 26 by 22 flag in the classic shades, striped by column so each column
// shows which source column it came from.
QColor FlagShade(int column) {
  // Column bands 0-6, 7-12, 13-19 and 20-25: the colours at a crop's edges show which source
  // columns it took.
  if (column < 7) return QColor(0, 0, 0);
  if (column < 13) return QColor(128, 128, 128);
  if (column < 20) return QColor(192, 192, 192);
  return QColor(255, 255, 255);
}

QPixmap Flag() {
  QImage flag(26, 22, QImage::Format_RGB32);
  for (int x = 0; x < flag.width(); ++x) {
    for (int y = 0; y < flag.height(); ++y) flag.setPixelColor(x, y, FlagShade(x));
  }
  return QPixmap::fromImage(flag);
}

}  // namespace

class BmpMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Distinct role colours let pixels be told apart. No antialiasing on menu text keeps text
    // pixels exactly in the text colour that Count looks for.
    orlamo::test::UseDistinctPalette();
    QFont crisp = QApplication::font("QMenu");
    crisp.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(crisp, "QMenu");
  }

  void noOwnerWindowShowsNothing() {
    QMenu menu;
    AddItem(menu, "&Apple", 1);
    CBmpMenu bmpMenu;
    // Without an owner window, tracking is expected to fail and leave the menu hidden.
    QVERIFY(!bmpMenu.TrackPopupMenu(&menu, 10, 10, nullptr));
    QVERIFY(!bmpMenu.isVisible());
  }

  void notificationOrder() {
    MenuFixture f;
    QVERIFY(f.Open());
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_Up);
    f.Key(Qt::Key_Return);
    Deliver();
    // One select per arrow press, then exit, with the command last of all.
    QCOMPARE(f.owner.log, (QStringList{"init main", "enter main", "select 1 0", "select 2 0",
                                       "select 1 0", "exit", "command 1"}));
    QVERIFY(!f.owner.openAtCommand);
  }

  void commandAfterTheMenuClosed_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter on the hot item") << "enter";
    QTest::newRow("mnemonic") << "mnemonic";
    QTest::newRow("mouse press") << "press";
  }

  void commandAfterTheMenuClosed() {
    QFETCH(QString, how);
    MenuFixture f;
    QVERIFY(f.Open());
    if (how == "enter") {
      f.Key(Qt::Key_Down);
      f.Key(Qt::Key_Down);
      // Keypad Enter is expected to choose just as Return does.
      f.Key(Qt::Key_Enter);
    } else if (how == "mnemonic") {
      f.Char('n');  // no item: nothing chosen
      // Two presses of b move Banana then Berry without choosing either.
      f.Char('b');
      f.Char('b');
      f.Char('a');  // one item: chosen
    } else {
      BmpMenuToolBar *bar = f.bmpMenu.ToolBar();
      // A click on Banana, so command 2 is expected.
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ItemRect(kBanana).center());
    }
    QVERIFY(!f.bmpMenu.IsTracking());
    QVERIFY(!f.bmpMenu.isVisible());
    // Nothing is delivered while the key or click is handled; two loop passes are then allowed for
    // the command.
    QVERIFY(f.owner.commands.isEmpty());
    Deliver();
    Deliver();
    QCOMPARE(f.owner.commands, QList<int>{how == "mnemonic" ? 1 : 2});
    QVERIFY(!f.owner.openAtCommand);
    QCOMPARE(f.owner.log.count("exit"), 1);
  }

  void blockingTrackReturnsBeforeTheCommand() {
    MenuFixture f;
    // The key comes from a zero timer because the test expects TrackPopupMenu to hold control
    // until the menu closes, and to return before the command arrives.
    QTimer::singleShot(0, &f.owner, [&f] { f.Char('h'); });
    QVERIFY(f.bmpMenu.TrackPopupMenu(&f.menu, 100, 100, &f.owner));
    QVERIFY(f.owner.commands.isEmpty());
    Deliver();
    QCOMPARE(f.owner.commands, QList<int>{5});
  }

  void mnemonics_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("hot");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QList<int>>("commands");
    QTest::newRow("one match is chosen") << "a" << kApple << false << QList<int>{1};
    QTest::newRow("upper case matches too") << "A" << kApple << false << QList<int>{1};
    QTest::newRow("marker inside the text") << "h" << kCherry << false << QList<int>{5};
    QTest::newRow("two matches: the first") << "b" << kBanana << true << QList<int>{};
    QTest::newRow("two matches: the next") << "bb" << kBerry << true << QList<int>{};
    QTest::newRow("two matches: wraps to the first") << "bbb" << kBanana << true
                                                     << QList<int>{};
    // h chooses Cherry and closes the menu, so the loop stops before b.
    QTest::newRow("after a hot item further down: wraps") << "hb" << kBanana << false
                                                          << QList<int>{5};
    // A grayed match becomes hot but is not chosen, so the menu stays open.
    QTest::newRow("grayed item becomes hot but is not chosen") << "g" << kGrayed << true
                                                                << QList<int>{};
  }

  void mnemonics() {
    QFETCH(QString, typed);
    QFETCH(int, hot);
    QFETCH(bool, open);
    QFETCH(QList<int>, commands);
    MenuFixture f;
    QVERIFY(f.Open());
    for (QChar ch : typed) {
      // Once a character has closed the menu, no later character is sent.
      if (!f.bmpMenu.IsTracking()) break;
      f.Char(ch.toLatin1());
    }
    QCOMPARE(f.bmpMenu.IsTracking(), open);
    if (open) QCOMPARE(f.bmpMenu.ToolBar()->HotIndex(), hot);
    Deliver();
    QCOMPARE(f.owner.commands, commands);
    // Characters that match an item never reach OnMenuChar.
    QVERIFY(f.owner.log.filter("char").isEmpty());
  }

  void mnemonicOpensSubmenu() {
    MenuFixture f;
    QVERIFY(f.Open());
    f.Char('s');
    CBmpMenu *sub = f.bmpMenu.Submenu();
    QVERIFY(sub && sub->IsTracking());
    QCOMPARE(sub->ToolBar()->HotIndex(), 0);  // opened from the keyboard
    QVERIFY(f.bmpMenu.IsTracking());
  }

  void noMatchAsksTheOwner_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QList<int>>("commands");
    QTest::newRow("ignore") << int(MenuCharAnswer::Kind::kIgnore) << true << QList<int>{};
    QTest::newRow("close") << int(MenuCharAnswer::Kind::kClose) << false << QList<int>{};
    // Executing keeps the menu open and delivers 77 at once.
    QTest::newRow("execute") << int(MenuCharAnswer::Kind::kExecute) << true << QList<int>{77};
  }

  void noMatchAsksTheOwner() {
    QFETCH(int, kind);
    QFETCH(bool, open);
    QFETCH(QList<int>, commands);
    MenuFixture f;
    f.owner.answer = {MenuCharAnswer::Kind(kind), 77};
    QVERIFY(f.Open());
    f.Char('z');
    QCOMPARE(f.owner.log.filter("char"), QStringList{"char z"});
    QCOMPARE(f.bmpMenu.IsTracking(), open);
    // Exit is logged exactly when the menu closed.
    QCOMPARE(f.owner.log.contains("exit"), !open);
    // An executed answer reaches the owner as it is given, not later.
    QCOMPARE(f.owner.commands, commands);
    Deliver();
    QCOMPARE(f.owner.commands, commands);
  }

  void keysThatClose_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("inSubmenu");
    for (bool inSubmenu : {false, true}) {
      const char *level = inSubmenu ? "submenu" : "top menu";
      QTest::addRow("Escape in the %s", level) << int(Qt::Key_Escape) << 0 << inSubmenu;
      QTest::addRow("Alt in the %s", level) << int(Qt::Key_Alt) << int(Qt::AltModifier)
                                            << inSubmenu;
      QTest::addRow("Alt with a letter in the %s", level)
          << int(Qt::Key_A) << int(Qt::AltModifier) << inSubmenu;
    }
  }

  void keysThatClose() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, inSubmenu);
    MenuFixture f;
    QVERIFY(f.Open());
    if (inSubmenu) f.Char('s');
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    // Sent to the deepest open menu, the one with the keyboard.
    QApplication::sendEvent(f.Keys(), &event);
    QVERIFY(!f.bmpMenu.IsTracking());
    // Closing from the submenu is expected to log one exit per level.
    QCOMPARE(f.owner.log.count("exit"), inSubmenu ? 2 : 1);
    Deliver();
    QVERIFY(f.owner.commands.isEmpty());
  }

  void arrowsMoveOverSelectableItems() {
    MenuFixture f;
    QVERIFY(f.Open());
    QList<int> seen;
    for (int i = 0; i < 6; ++i) {
      f.Key(Qt::Key_Down);
      seen << f.bmpMenu.ToolBar()->HotIndex();
    }
    // Down skips the separator and the grayed item, and wraps from Cherry to Apple.
    QCOMPARE(seen, (QList<int>{kApple, kBanana, kBerry, kSub, kCherry, kApple}));
    f.Key(Qt::Key_Up);
    // Up from Apple wraps to Cherry.
    QCOMPARE(f.bmpMenu.ToolBar()->HotIndex(), kCherry);
  }

  void rightOpensOnlyASubmenu() {
    MenuFixture f;
    QVERIFY(f.Open());
    f.Key(Qt::Key_Down);
    // Right on an item without a submenu changes nothing.
    f.Key(Qt::Key_Right);
    QVERIFY(!f.bmpMenu.Submenu());
    QVERIFY(f.bmpMenu.IsTracking());
    for (int i = 0; i < 3; ++i) f.Key(Qt::Key_Down);
    QCOMPARE(f.bmpMenu.ToolBar()->HotIndex(), kSub);
    QCOMPARE(f.owner.Selects().last(), QStringLiteral("select 5 10"));  // index, popup flag
    f.Key(Qt::Key_Right);
    CBmpMenu *sub = f.bmpMenu.Submenu();
    QVERIFY(sub && sub->IsTracking());
    // Opened from the keyboard, so its first item is hot.
    QCOMPARE(sub->ToolBar()->HotIndex(), 0);
    QVERIFY(f.owner.log.contains("init popup &Sub"));
  }

  void leftClosesOnlyTheSubmenu() {
    MenuFixture f;
    QVERIFY(f.Open());
    f.Char('s');
    QPointer<CBmpMenu> sub = f.bmpMenu.Submenu();
    QVERIFY(sub);
    // Left closes only the submenu; the parent keeps tracking with no pressed item, and exit is
    // logged once.
    f.Key(Qt::Key_Left);
    QVERIFY(!f.bmpMenu.Submenu());
    QVERIFY(f.bmpMenu.IsTracking());
    QCOMPARE(f.bmpMenu.ToolBar()->PressedIndex(), -1);
    QCOMPARE(f.owner.log.count("exit"), 1);
    // The parent has the keyboard again: the submenu reopens from it.
    f.Char('s');
    QVERIFY(f.bmpMenu.Submenu());
  }

  void leftInTheTopMenuDoesNothing() {
    MenuFixture f;
    QVERIFY(f.Open());
    f.Key(Qt::Key_Left);
    QVERIFY(f.bmpMenu.IsTracking());
  }

  void submenuCommandClosesAllLevelsFirst() {
    MenuFixture f;
    QVERIFY(f.Open());
    f.Char('s');
    f.Key(Qt::Key_Down);  // from One to Two
    f.Key(Qt::Key_Return);
    QVERIFY(!f.bmpMenu.IsTracking());
    // A command from the submenu is expected to close both levels, logging two exits, before it is
    // delivered.
    QCOMPARE(f.owner.log.count("exit"), 2);
    QVERIFY(f.owner.commands.isEmpty());
    Deliver();
    QCOMPARE(f.owner.commands, QList<int>{12});
    QVERIFY(!f.owner.openAtCommand);
  }

  void hoverOpensAndClosesSubmenus() {
    MenuFixture f;
    QVERIFY(f.Open());
    BmpMenuToolBar *bar = f.bmpMenu.ToolBar();
    // Hovering opens the submenu with no hot item.
    f.MoveOver(bar, kSub, QPoint(7, 5));
    QVERIFY(f.bmpMenu.Submenu());
    QCOMPARE(f.bmpMenu.Submenu()->ToolBar()->HotIndex(), -1);  // not from the keyboard
    // The grayed item sends no select and leaves the open submenu alone.
    f.MoveOver(bar, kGrayed, QPoint(7, 5));
    QVERIFY2(f.bmpMenu.Submenu(), "a grayed item does not react to the mouse");
    f.MoveOver(bar, kBanana, QPoint(7, 5));
    QVERIFY(!f.bmpMenu.Submenu());
    QCOMPARE(bar->HotIndex(), kBanana);
    // Only the submenu item and Banana sent selects.
    QCOMPARE(f.owner.Selects(), (QStringList{"select 5 10", "select 2 0"}));
  }

  void pressesThatAreIgnored() {
    MenuFixture f;
    QVERIFY(f.Open());
    BmpMenuToolBar *bar = f.bmpMenu.ToolBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ItemRect(kGrayed).center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ItemRect(kSeparator).center());
    // (1, 1) lies on the frame, outside every item.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(f.bmpMenu.IsTracking());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ItemRect(kSub).center());
    QPointer<CBmpMenu> sub = f.bmpMenu.Submenu();
    QVERIFY(sub);
    // Pressing the item whose submenu is open keeps that submenu.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ItemRect(kSub).center());
    // The same object is expected, not a new submenu.
    QCOMPARE(f.bmpMenu.Submenu(), sub.data());
    Deliver();
    QVERIFY(f.owner.commands.isEmpty());
  }

  // The menu near each edge of a small desktop, and its submenu beside it.
  void placement_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("left");  // the menu opens to the left of the point
    QTest::addColumn<bool>("up");
    QTest::newRow("top left") << QPoint(10, 10) << false << false;
    // At x 790 the menu cannot fit to the right, so it opens leftward.
    QTest::newRow("right edge") << QPoint(790, 10) << true << false;
    QTest::newRow("bottom edge") << QPoint(10, 590) << false << true;
    QTest::newRow("bottom right corner") << QPoint(790, 590) << true << true;
  }

  void placement() {
    QFETCH(QPoint, at);
    QFETCH(bool, left);
    QFETCH(bool, up);
    MenuFixture f;
    QVERIFY(f.Open(at));
    const QSize size = f.bmpMenu.size();
    // Expected position as PlaceMenu computes it for this menu size.
    QCOMPARE(f.bmpMenu.pos(), QPoint(left ? at.x() - size.width() : at.x(),
                                     up ? at.y() - size.height() : at.y()));

    f.Char('s');
    CBmpMenu *sub = f.bmpMenu.Submenu();
    QVERIFY(sub);
    BmpMenuToolBar *bar = f.bmpMenu.ToolBar();
    // The submenu item in global coordinates, taken to match desktop coordinates.
    const QRect item(bar->mapToGlobal(bar->ItemRect(kSub).topLeft()), bar->ItemRect(kSub).size());
    const QSize subSize = sub->size();
    // The submenu goes right of the item unless the menu itself opened leftward.
    const int x = left ? item.left() - subSize.width() : item.left() + item.width();
    // kDesktop.bottom() + 1 is the exclusive bottom, 600. If the submenu would reach it, its
    // bottom aligns with the item's bottom.
    const int y = up && item.top() + subSize.height() >= kDesktop.bottom() + 1
                      ? item.top() + item.height() - subSize.height()
                      : item.top();
    QCOMPARE(sub->pos(), QPoint(x, y));
    // The submenu must lie wholly on the desktop.
    QVERIFY(kDesktop.contains(sub->geometry()));
  }

  void activationOfAnotherWindowClosesTheChain_data() {
    QTest::addColumn<QString>("active");
    QTest::addColumn<bool>("open");
    QTest::newRow("another window") << "other" << false;
    QTest::newRow("no window") << "none" << false;
    QTest::newRow("the submenu") << "submenu" << true;
    QTest::newRow("the menu itself") << "menu" << true;
  }

  void activationOfAnotherWindowClosesTheChain() {
    QFETCH(QString, active);
    QFETCH(bool, open);
    MenuFixture f;
    QWidget other;
    other.show();
    QVERIFY(f.Open());
    f.Char('s');
    QPointer<CBmpMenu> sub = f.bmpMenu.Submenu();
    QVERIFY(sub);
    QWindow *window = nullptr;
    if (active == "other") window = other.windowHandle();
    if (active == "submenu") window = sub->windowHandle();
    if (active == "menu") window = f.bmpMenu.windowHandle();
    // Called directly; a null window stands for no active window.
    f.bmpMenu.OnActivationChanged(window);
    QCOMPARE(f.bmpMenu.IsTracking(), open);
    // QPointer reads null if the submenu was deleted, which counts as closed.
    QCOMPARE(sub && sub->IsTracking(), open);
  }

  void realActivationClosesTheChain() {
    MenuFixture f;
    QWidget other;
    QVERIFY(f.Open());
    other.show();
    other.activateWindow();
    Deliver();
    // Confirms activation really moved before checking that the menu closed.
    QCOMPARE(QGuiApplication::focusWindow(), other.windowHandle());
    QVERIFY(!f.bmpMenu.IsTracking());
  }

  // Pixels of the items: backgrounds, hot colours, the engraved grayed
  // text, the submenu arrow.
  void itemColours_data() {
    QTest::addColumn<bool>("hot");
    QTest::newRow("not hot") << false;
    QTest::newRow("hot") << true;
  }

  void itemColours() {
    QFETCH(bool, hot);
    MenuFixture f;
    QVERIFY(f.Open());
    BmpMenuToolBar *bar = f.bmpMenu.ToolBar();
    if (hot) f.MoveOver(bar, kSub, QPoint(9, 4));
    QVERIFY(!hot || bar->HotIndex() == kSub);
    const QImage image = bar->grab().toImage();

    const QRect apple = bar->ItemRect(kApple);
    // Near the right end of the top row: plain menu background.
    QCOMPARE(image.pixelColor(apple.right() - 2, apple.top() + 1), MenuColor());
    QVERIFY(Count(image, apple, MenuText()) > 10);
    // The bar's top-left pixel is expected in the light edge colour.
    QCOMPARE(image.pixelColor(0, 0), BtnHighlight());

    const QRect sub = bar->ItemRect(kSub);
    const QColor background = hot ? Highlight() : MenuColor();
    const QColor text = hot ? HighlightText() : MenuText();
    QCOMPARE(image.pixelColor(sub.left() + 1, sub.top() + 1), background);
    // The hot background starts one pixel in, leaving the light edge.
    QCOMPARE(image.pixelColor(sub.left(), sub.top() + 1), BtnHighlight());  // 1 px narrower
    QVERIFY(Count(image, sub, text) > 10);
    // Arrow: a square of the check-mark side c whose left edge is 3c/4 left
    // of the item's right edge, shrunk by 3c/10; a filled triangle inside.
    const int c = BmpMenuToolBar::kMenuCheckSize;
    const int right = sub.left() + sub.width();
    // Example, c 16: 3 * 16 / 4 = 12 and 3 * 16 / 10 = 4, so the square starts 8 pixels left of
    // the item's right edge.
    const int squareLeft = right - 3 * c / 4 + 3 * c / 10;
    // Vertical centre of a c-high square centred in the item.
    const int middle = sub.top() + (sub.height() - c) / 2 + c / 2;
    QCOMPARE(image.pixelColor(squareLeft + 1, middle), text);
    // One pixel inside the square is arrow colour; two pixels left of it is background.
    QCOMPARE(image.pixelColor(squareLeft - 2, middle), background);

    const QRect grayed = bar->ItemRect(kGrayed);
    QVERIFY(Count(image, grayed, GrayText()) > 10);
    // Grayed text is expected as grey text plus its light engraved copy.
    QVERIFY(Count(image, grayed, BtnHighlight()) > 10);
    QCOMPARE(image.pixelColor(grayed.right() - 2, grayed.top() + 1), MenuColor());
  }

  // A bitmap larger than the square shows its centre, recoloured, unscaled.
  void itemBitmapCentredAndRecoloured_data() {
    QTest::addColumn<bool>("hot");
    QTest::newRow("not hot: grey becomes the menu colour") << false;
    QTest::newRow("hot: grey becomes the highlight") << true;
  }

  void itemBitmapCentredAndRecoloured() {
    QFETCH(bool, hot);
    QMenu menu(QStringLiteral("flags"));
    AddItem(menu, "&English", 1)->setIcon(QIcon(Flag()));
    AddItem(menu, "&Francais", 2);
    RecordingOwner owner;
    CBmpMenu bmpMenu;
    bmpMenu.SetDesktopRect(kDesktop);
    QVERIFY(bmpMenu.Popup(&menu, 100, 100, &owner));
    BmpMenuToolBar *bar = bmpMenu.ToolBar();
    // Made hot directly, without mouse or keyboard.
    if (hot) bar->SetHot(0);
    const QImage image = bar->grab().toImage();

    const QRect item = bar->ItemRect(0);
    const int side = item.height();
    // Example: side 20 gives w 20 and h 20, source (3, 1) and target at the item's corner, so flag
    // columns 3..22 are expected.
    const int w = std::min(26, side);
    const int h = std::min(22, side);
    const QPoint source((26 - w) / 2, (22 - h) / 2);
    const QPoint target(item.left() + (side - w) / 2, item.top() + (side - h) / 2);
    const QColor grey = hot ? Highlight() : MenuColor();
    for (int dx = 0; dx < w; ++dx) {
      const QColor shade = FlagShade(source.x() + dx);
      // Expected recolouring: black to button text, 128 grey to button shadow, 192 grey to the
      // menu colour (highlight when hot), white to button highlight.
      const QColor expected = shade == QColor(0, 0, 0)         ? BtnText()
                              : shade == QColor(128, 128, 128) ? BtnShadow()
                              : shade == QColor(192, 192, 192) ? grey
                                                               : BtnHighlight();
      // Checks only the top and bottom rows of the crop.
      for (int dy = 0; dy < h; dy += h - 1) {
        const QPoint p = target + QPoint(dx, dy);
        if (image.pixelColor(p) != expected) {
          QFAIL(qPrintable(QStringLiteral("flag column %1: got %2, expected %3")
                               .arg(source.x() + dx)
                               .arg(image.pixelColor(p).name(), expected.name())));
        }
      }
    }
  }

  // A checked item without a bitmap of its own: the system check mark in a
  // sunken square whose surround is a checkerboard unless the item is hot.
  void checkedItemSquare_data() {
    QTest::addColumn<bool>("hot");
    QTest::newRow("not hot: checkerboard") << false;
    QTest::newRow("hot: solid menu colour") << true;
  }

  void checkedItemSquare() {
    QFETCH(bool, hot);
    QMenu menu(QStringLiteral("checks"));
    QAction *checked = AddItem(menu, "&Checked", 1);
    checked->setCheckable(true);
    checked->setChecked(true);
    AddItem(menu, "&Plain", 2);
    RecordingOwner owner;
    CBmpMenu bmpMenu;
    bmpMenu.SetDesktopRect(kDesktop);
    QVERIFY(bmpMenu.Popup(&menu, 100, 100, &owner));
    BmpMenuToolBar *bar = bmpMenu.ToolBar();
    if (hot) bar->SetHot(0);
    // Only making the checked item hot sends a select, with flag 8.
    QCOMPARE(owner.Selects(), hot ? QStringList{"select 1 8"} : QStringList{});
    const QImage image = bar->grab().toImage();

    const QRect item = bar->ItemRect(0);
    const int last = item.height() - 1;
    const QPoint o = item.topLeft();
    // Sunken edge: shadow on the left and top, light on the right and bottom.
    QCOMPARE(image.pixelColor(o), BtnShadow());
    QCOMPARE(image.pixelColor(o + QPoint(0, last / 2)), BtnShadow());
    QCOMPARE(image.pixelColor(o + QPoint(last / 2, 0)), BtnShadow());
    QCOMPARE(image.pixelColor(o + QPoint(last, last / 2)), BtnHighlight());
    QCOMPARE(image.pixelColor(o + QPoint(last / 2, last)), BtnHighlight());
    QCOMPARE(image.pixelColor(o + QPoint(last, last)), BtnHighlight());
    const QColor a = image.pixelColor(o + QPoint(1, 1));
    const QColor b = image.pixelColor(o + QPoint(2, 1));
    const QColor below = image.pixelColor(o + QPoint(1, 2));
    if (hot) {
      QCOMPARE(a, MenuColor());
      QCOMPARE(b, MenuColor());
    } else {
      // Checkerboard: neighbours differ, diagonals match, and each pixel is one of the two
      // colours.
      QVERIFY(a != b);
      QCOMPARE(b, below);
      QVERIFY(a == MenuColor() || a == BtnHighlight());
      QVERIFY(b == MenuColor() || b == BtnHighlight());
    }
    // The mark itself: button text at the square's centre column somewhere.
    QVERIFY(Count(image, QRect(o, QSize(last + 1, last + 1)), BtnText()) > 5);

    const QRect plain = bar->ItemRect(1);
    // An unchecked item without a bitmap gets no sunken square.
    QCOMPARE(Count(image, QRect(plain.topLeft(), QSize(plain.height(), plain.height())),
                   BtnShadow()),
             0);
  }

  void sideStripWidensTheMenu() {
    QMenu menu(QStringLiteral("side"));
    AddItem(menu, "&Apple", 1);
    RecordingOwner owner;
    QPixmap strip(8, 8);
    strip.fill(QColor(1, 2, 3));
    CBmpMenu plain;
    plain.SetDesktopRect(kDesktop);
    // The test expects the first argument, 20, to be the strip width added on the left.
    CBmpMenu withSide(20, false, strip, false);
    withSide.SetDesktopRect(kDesktop);
    QVERIFY(plain.Popup(&menu, 100, 100, &owner));
    QVERIFY(withSide.Popup(&menu, 100, 100, &owner));
    QCOMPARE(withSide.width(), plain.width() + 20);
    QCOMPARE(withSide.ToolBar()->x(), plain.ToolBar()->x() + 20);
    const QImage image = withSide.grab().toImage();
    // The middle of the strip shows the strip bitmap's colour.
    QCOMPARE(image.pixelColor(withSide.ToolBar()->x() - 10, image.height() / 2), QColor(1, 2, 3));
  }
};

// QTEST_MAIN supplies main(); the moc include compiles the Q_OBJECT test class defined in this
// file.
QTEST_MAIN(BmpMenuTest)
#include "bmp_menu_test.moc"
