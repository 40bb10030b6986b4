#pragma once
// `Dravik --screenshots OUTDIR IMAGE`: the real window walked through its
// pages on a disk image as a person would, with a picture of the screen
// around the window saved at each step. Boxes, menus and dialogs are shown
// as usual and answered by the tour. Meant for a display of its own (Xvfb);
// scripts/screenshots runs it.
//
// Pictures (PNG, in OUTDIR): splash, 1-destination, 2-mode, 3-drives,
// 4-start-question, 5-pass, 6-report, 7-language-menu, 8-about, 9-small-about,
// then thorough mode in a second window: 10-thorough-mode, 11-thorough-drives,
// 12-thorough-report.

#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "dravik/shell/shell_services.h"

class QWidget;

namespace orlamo {

class MainDialog;

class ScreenshotTour {
 public:
  ScreenshotTour(QString outDir, std::vector<std::string> drives);

  // Runs the whole tour; the exit code of the program.
  int Run();

 private:
  ShellServices Services();
  void TourThoroughMode();
  MessageAnswer AnswerBox(QWidget *owner, std::string_view caption, std::string_view text, MessageButtons buttons);
  void Shoot(const QString &name, QWidget *extra = nullptr);
  void Settle(int milliseconds);

  QString outDir_;
  std::vector<std::string> drives_;
  MainDialog *window_ = nullptr;
  bool passStarted_ = false;
  // Names of the next pictures of the start question and closing report;
  // empty once taken.
  QString startQuestionShot_ = QStringLiteral("4-start-question");
  QString reportShot_ = QStringLiteral("6-report");
  bool failed_ = false;
};

}  // namespace orlamo
