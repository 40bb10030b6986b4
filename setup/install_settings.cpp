/*
 * Turns the installer's language and folder into a settings record and maps each way it can fail
 * to the message the dialog shows.
 */
#include "setup/install_settings.h"

#include "common/settings_file.h"
#include "common/settings_record.h"

namespace orlamo {

std::optional<std::string> InstallFolderProblem(const std::string &installFolder) {
  // Only whether the folder fits is checked here; the record built is discarded.
  const InstallerRecordResult record = MakeInstallerSettingsRecord(1, installFolder);
  if (!record.ok) return record.error + " Please choose a shorter folder.";
  return std::nullopt;
}

std::optional<std::string> WriteInstallSettings(const std::string &settingsPath, int language,
                                                const std::string &installFolder) {
  const InstallerRecordResult record = MakeInstallerSettingsRecord(language, installFolder);
  if (!record.ok) return record.error;
  const SettingsWriteResult written = WriteSettingsRecord(settingsPath, record.record);
  switch (written.status) {
    case SettingsWriteStatus::kWritten: return std::nullopt;
    case SettingsWriteStatus::kOpenFailed: return std::string("Could't open file for installing !");
    case SettingsWriteStatus::kWriteFailed: return std::string("Could't initiate writing!");
  }
  // Reached only for a status outside the listed enumerators; it gives the same message as
  // kWriteFailed.
  return std::string("Could't initiate writing!");
}

}  // namespace orlamo
