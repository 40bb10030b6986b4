// Uninstall: starts the removal program of the installation.

#include <QApplication>
#include <QMessageBox>

#include "uninstall/uninstaller.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Uninstall"));
  orlamo::UninstallerServices services;
  // Each message is one modal dialog, captioned with the program name.
  services.showMessage = [](std::string_view text) {
    QMessageBox::information(nullptr, QApplication::applicationName(),
                             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  services.start = [](const std::string &program) { return orlamo::StartProgram(program, ""); };
  // The exit status is RunUninstaller's result: kRemovalStarted once the copy has started,
  // kUninstallFailed after a message otherwise.
  return orlamo::RunUninstaller(services);
}
