// U: removes an installation of the suite after one question.

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>

#include "common/install_locations.h"
#include "common/settings_file.h"
#include "uninstall/removal.h"

namespace {

QString Text(const std::string &text) { return QString::fromStdString(text); }

// Uninstall starts U from a copy in its scratch folder; that copy goes too.
void RemoveOwnScratchCopy() {
  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  const std::string scratch = orlamo::RemovalScratchFolder();
  // A prefix test on the running program's path: only a copy inside the scratch folder is removed,
  // and rmdir then takes the folder only if it is empty.
  if (self.rfind(scratch + "/", 0) != 0) return;
  ::unlink(self.c_str());
  ::rmdir(scratch.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("U"));
  const QString caption = QApplication::applicationName();
  const orlamo::SettingsPathResult settings = orlamo::SettingsFilePath();
  // A default PlanResult has ok false, so a failed settings path takes the warning branch with its
  // own error.
  const orlamo::PlanResult plan = settings.ok ? orlamo::PlanRemoval(settings.path) : orlamo::PlanResult{};
  if (!plan.ok) {
    QMessageBox::warning(nullptr, caption, Text(settings.ok ? plan.error : settings.error));
    RemoveOwnScratchCopy();
    return 1;
  }
  const auto answer = QMessageBox::question(nullptr, caption, Text(orlamo::ConfirmationText(plan.plan)),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes) {
    RemoveOwnScratchCopy();
    return 0;
  }
  const orlamo::RemovalReport report = orlamo::CarryOut(plan.plan);
  // As on the other two ways out, the scratch copy is removed before main returns.
  RemoveOwnScratchCopy();
  QMessageBox::information(nullptr, caption, Text(orlamo::ReportText(report)));
  return 0;
}
