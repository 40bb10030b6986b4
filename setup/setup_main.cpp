// Setup: installs the suite from the payload in the scratch folder.

#include <QApplication>

#include "setup/installer_dialog.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Setup"));
  orlamo::InstallerDialog dialog;
  if (const std::optional<int> code = dialog.Initialise(orlamo::DefaultInstallerServices(&dialog))) return *code;
  return dialog.exec();
}
