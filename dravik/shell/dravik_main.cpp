// Dravik: the main window of the recovery. Disk images or block devices
// given on the command line stand for drives 0, 1, ...; without them the
// machine's disks are read.
//
// `Dravik --screenshots OUTDIR IMAGE...` walks the window through its pages
// and saves pictures of them instead (see screenshot_tour.h).

#include <QApplication>
#include <optional>
#include <string>
#include <vector>

#include "dravik/shell/main_dialog.h"
#include "dravik/shell/screenshot_tour.h"
#include "dravik/shell/shell_services.h"
#include "platform/file_size_signal.h"

int main(int argc, char **argv) {
  orlamo::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Dravik"));
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() >= 2 && arguments[0] == "--screenshots") {
    orlamo::ScreenshotTour tour(QString::fromLocal8Bit(arguments[1].c_str()),
                                std::vector<std::string>(arguments.begin() + 2, arguments.end()));
    return tour.Run();
  }
  orlamo::MainDialog window(orlamo::ShellServices::System(), arguments);
  if (const std::optional<int> exitCode = window.Start()) return *exitCode;
  window.exec();
  return window.ExitCode();
}
