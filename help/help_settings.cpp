/*
 * Builds the help viewer's settings from the shared settings record and sends each problem to
 * `report`. A missing path or a failed read falls back to the default record, and a bad folder
 * field leaves the folder empty.
 */
#include "help/help_settings.h"

#include "common/settings_file.h"
#include "common/settings_record.h"

namespace orlamo::help {

HelpSettings LoadHelpSettings(const std::function<void(std::string_view)> &report) {
  SettingsRecord record = MakeDefaultSettingsRecord();
  const SettingsPathResult path = SettingsFilePath();
  if (!path.ok || !ReadSettingsRecord(path.path, record)) {
    report(kSettingsOpenError);
    record = MakeDefaultSettingsRecord();
  }
  HelpSettings settings;
  settings.language = LanguageOf(record);
  const FolderResult folder = InstallFolderOf(record);
  if (folder.ok) {
    settings.topicFolder = folder.folder;
  } else {
    report(folder.error);
  }
  return settings;
}

}  // namespace orlamo::help
