// Dravik: the main window of the recovery. Disk images or block devices
// given on the command line stand for drives 0, 1, ...; without them the
// machine's disks are read.

#include <QApplication>
#include <optional>
#include <string>
#include <vector>

#include "dravik/shell/main_dialog.h"
#include "dravik/shell/shell_services.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Dravik"));
  std::vector<std::string> drives;
  for (int i = 1; i < argc; ++i) drives.emplace_back(argv[i]);
  orlamo::MainDialog window(orlamo::ShellServices::System(), drives);
  if (const std::optional<int> exitCode = window.Start()) return *exitCode;
  window.exec();
  return window.ExitCode();
}
