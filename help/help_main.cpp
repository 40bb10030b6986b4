// Help: the help viewer of the suite, started by Dravik's Help button or
// on its own. It reads the language and the topic folder from the shared
// settings file and never writes a file.

#include <QApplication>

#include "help/help_message_box.h"
#include "help/help_settings.h"
#include "help/help_viewer_dialog.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(orlamo::help::kProgramName));
  const orlamo::help::HelpMessageBox messageBox = orlamo::help::ModalHelpMessageBox(nullptr);
  orlamo::help::HelpSettings settings = orlamo::help::LoadHelpSettings(
      [&messageBox](std::string_view text) { messageBox(QString::fromUtf8(text.data(), text.size()), false); });
  // Without an installation folder, the topic files installed beside the
  // program are found wherever it was started from.
  if (settings.topicFolder.empty()) settings.topicFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
  orlamo::help::HelpViewerDialog dialog(settings, messageBox);
  dialog.exec();
  return 0;
}
