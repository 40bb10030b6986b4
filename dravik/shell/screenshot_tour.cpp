/*
 * Walks the real MainDialog through its pages by calling its handlers directly, with ShellServices
 * replaced. Every box, dialog, menu and the splash wait is shown, pictured and answered without a
 * person. Shoot lets events settle, then saves the screen area around window_ and an optional
 * extra widget. AnswerBox uses passStarted_ and the two pending picture names to decide which
 * boxes to picture, and it answers every question Yes. Run tours one window, then TourThoroughMode
 * tours a second. failed_ turns any unsaved picture into exit code 1.
 */
#include "dravik/shell/screenshot_tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTreeWidget>
#include <cstdio>

#include "common/message_tables.h"
#include "dravik/controls/bmp_menu.h"
#include "dravik/shell/main_dialog.h"
#include "dravik/shell/qt_text.h"

namespace orlamo {
namespace {

// Into the splash fade far enough to see it half shown.
constexpr int kSplashShotMs = 450;
constexpr int kSettleMs = 250;
// A pass is pictured once this many blocks are done.
constexpr int kPassShotBlock = 40;
constexpr int kMargin = 0;

// Selects the first item of the drive tree whose text matches, at any depth.
void SelectTreeItem(MainDialog &window, const QString &text, Qt::MatchFlags match) {
  auto *tree = qobject_cast<QTreeWidget *>(window.Control(kIdDrives));
  const QList<QTreeWidgetItem *> found = tree->findItems(text, match | Qt::MatchRecursive);
  if (!found.isEmpty()) tree->setCurrentItem(found.front());
}

}  // namespace

ScreenshotTour::ScreenshotTour(QString outDir, std::vector<std::string> drives)
    : outDir_(std::move(outDir)), drives_(std::move(drives)) {}

// Keeps the event loop running for the given time, pumping for up to 20 ms and then sleeping 10
// ms, so pending repaints reach the screen before a picture.
void ScreenshotTour::Settle(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

// The screen around the window and whatever it has opened over it.
void ScreenshotTour::Shoot(const QString &name, QWidget *extra) {
  Settle(kSettleMs);
  QScreen *screen = QGuiApplication::primaryScreen();
  // The area is the window frame when the window is shown, otherwise the whole screen. It is
  // widened to take in the extra widget and then clipped to the screen.
  QRect area = window_ != nullptr && window_->isVisible() ? window_->frameGeometry() : screen->geometry();
  if (extra != nullptr && extra->isVisible()) area = area.united(extra->frameGeometry());
  area = area.adjusted(-kMargin, -kMargin, kMargin, kMargin).intersected(screen->geometry());
  const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  const QString path = QDir(outDir_).filePath(name + QStringLiteral(".png"));
  // A picture that fails is reported on stderr and marks the tour as failed, but the tour goes on.
  if (shot.isNull() || !shot.save(path, "PNG")) {
    std::fprintf(stderr, "Dravik: could not save %s\n", qPrintable(path));
    failed_ = true;
  }
}

// The box is shown without a modal loop, pictured if it is one of the pending shots, then closed.
// The answer is therefore fixed: Yes for every question and Ok otherwise.
MessageAnswer ScreenshotTour::AnswerBox(QWidget *owner, std::string_view caption, std::string_view text,
                                        MessageButtons buttons) {
  const bool question = buttons == MessageButtons::kYesNo;
  QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information, FromUtf8(caption), FromUtf8(text),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
  box.show();
  // The start question is recognised by its text in the window's current language, so window_ must
  // be set here.
  const bool startQuestion = question && text == PickText(texts::kStartQuestion, window_->LanguageNumber());
  if (startQuestion && !passStarted_ && !startQuestionShot_.isEmpty()) {
    Shoot(startQuestionShot_, &box);
    startQuestionShot_.clear();
  }
  // The first plain box once the pass has started is its closing report.
  if (!question && passStarted_ && !reportShot_.isEmpty()) {
    Shoot(reportShot_, &box);
    reportShot_.clear();
  }
  // passStarted_ is set only after the report check, so the start question itself is never taken
  // as the report. The first Ok box after it is.
  passStarted_ = passStarted_ || startQuestion;
  box.close();
  return question ? MessageAnswer::kYes : MessageAnswer::kOk;
}

ShellServices ScreenshotTour::Services() {
  ShellServices services = ShellServices::System();
  // The splash wait is split: 450 ms, the splash picture, then the rest. For example, 1000 ms
  // becomes 450, a shot, then 550. Waits shorter than 450 ms still take 450.
  services.sleep = [this](int ms) {
    QThread::msleep(kSplashShotMs);
    Shoot(QStringLiteral("splash"));
    QThread::msleep(static_cast<unsigned long>(std::max(0, ms - kSplashShotMs)));
  };
  // Instead of asking, returns OUTDIR/recovered, which is created first.
  services.browseForFolder = [this](QWidget *, const QString &) {
    const QString folder = QDir(outDir_).filePath(QStringLiteral("recovered"));
    QDir().mkpath(folder);
    return std::optional<QString>(folder);
  };
  services.messageBox = [this](QWidget *owner, std::string_view caption, std::string_view text,
                               MessageButtons buttons) { return AnswerBox(owner, caption, text, buttons); };
  // Modal dialogs are shown, pictured and closed, and always return 0. The picture name depends on
  // whether the dialog's class name contains "Small".
  services.runDialog = [this](QDialog &dialog) {
    dialog.show();
    // The About text scrolls into view.
    Settle(1500);
    const bool small = QString::fromLatin1(dialog.metaObject()->className()).contains(QStringLiteral("Small"));
    Shoot(small ? QStringLiteral("9-small-about") : QStringLiteral("8-about"), &dialog);
    dialog.close();
    return 0;
  };
  // The language menu opens under the language button instead of at the mouse, and it closes right
  // after its picture.
  services.trackMenu = [this](CBmpMenu &menuWindow, QMenu *menu, QPoint, BmpMenuOwner *owner) {
    QWidget *button = window_->Control(kIdLanguage);
    const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    menuWindow.Popup(menu, at.x(), at.y(), owner);
    Shoot(QStringLiteral("7-language-menu"), &menuWindow);
    menuWindow.Close();
  };
  return services;
}

int ScreenshotTour::Run() {
  QDir().mkpath(outDir_);
  MainDialog window(Services(), drives_);
  window_ = &window;
  // An exit code from Start ends the tour at once with that code.
  if (const std::optional<int> exitCode = window.Start()) return *exitCode;
  // The pass picture is taken at the 40th status update of the window.
  QObject::connect(&window, &MainDialog::StatusShown, [this](int count) {
    if (count == kPassShotBlock) Shoot(QStringLiteral("5-pass"));
  });
  window.show();
  // A destination must be chosen before the first Next, or OnNext stays on the destination page.
  window.OnChooseFolder();
  Shoot(QStringLiteral("1-destination"));
  window.OnNext();
  Shoot(QStringLiteral("2-mode"));
  window.OnNext();
  SelectTreeItem(window, QStringLiteral("Disk 1 on"), Qt::MatchContains);
  Shoot(QStringLiteral("3-drives"));
  // The pass runs inside this call. The start-question and report pictures are taken from
  // AnswerBox as those boxes appear.
  window.OnNext();
  window.OnLanguageButton();
  window.OnAbout();
  window.OnSmallAbout();
  window.hide();
  window_ = nullptr;
  TourThoroughMode();
  return failed_ ? 1 : 0;
}

// Thorough mode in a window of its own, as a person starting Dravik again
// would meet it: ticked on the mode page, the drive page saying that it
// reads the whole disk, and its closing report.
void ScreenshotTour::TourThoroughMode() {
  // The second window runs without the splash wait, and startProgram claims success without
  // starting anything.
  ShellServices services = Services();
  // The splash was pictured with the first window.
  services.sleep = [](int) {};
  services.startProgram = [](const std::string &, std::string_view) { return StartResult{true, -1, ""}; };
  MainDialog window(services, drives_);
  window_ = &window;
  if (window.Start()) {
    failed_ = true;
    window_ = nullptr;
    return;
  }
  window.show();
  window.OnChooseFolder();
  window.OnNext();
  qobject_cast<QCheckBox *>(window.Control(kIdThoroughBox))->click();
  Shoot(QStringLiteral("10-thorough-mode"));
  window.OnNext();
  SelectTreeItem(window, QStringLiteral("Hard disk 0x80"), Qt::MatchExactly);
  Shoot(QStringLiteral("11-thorough-drives"));
  // Only the report is pending again. startQuestionShot_ is not reset, so a start question already
  // pictured is not pictured a second time.
  passStarted_ = false;
  reportShot_ = QStringLiteral("12-thorough-report");
  window.OnNext();
  window_ = nullptr;
}

}  // namespace orlamo
