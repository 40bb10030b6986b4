#include "uninstall/uninstaller.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/install_locations.h"
#include "common/installed_file_list.h"
#include "common/settings_file.h"
#include "common/settings_record.h"
#include "platform/file_copy.h"
#include "platform/private_folder.h"

namespace orlamo {

namespace {

constexpr char kNoInstallation[] =
    "No installation folder is known, so the removal program cannot be found. Nothing was removed.";

// Replaces a missing or damaged file with the default record. False, after
// its message, when that cannot be written.
bool WriteDefaultRecord(const std::string &path, const UninstallerServices &services) {
  services.showMessage("Configuration file error:Load default");
  const SettingsWriteResult written = WriteSettingsRecord(path, MakeDefaultSettingsRecord());
  if (written.status == SettingsWriteStatus::kOpenFailed)
    services.showMessage("Could't open file:for writing confyg Full disk");
  if (written.status == SettingsWriteStatus::kWriteFailed) services.showMessage("Could't initiate writing");
  return written.ok();
}

// The installation folder named by the settings file, or empty after a
// message when there is none to use.
std::string InstallFolderFromSettings(const UninstallerServices &services) {
  const SettingsPathResult path = SettingsFilePath();
  if (!path.ok) {
    services.showMessage(path.error);
    return {};
  }
  if (!SettingsFileExists(path.path) || !CheckSettingsFile(path.path)) {
    // The default record names no folder: there is nothing to remove from.
    if (WriteDefaultRecord(path.path, services)) services.showMessage(kNoInstallation);
    return {};
  }
  SettingsRecord record = MakeDefaultSettingsRecord();
  if (!ReadSettingsRecord(path.path, record)) {
    services.showMessage("Could't open configuration file. Disk error");
    return {};
  }
  const FolderResult folder = InstallFolderOf(record);
  if (!folder.ok) {
    services.showMessage(folder.error);
    return {};
  }
  if (folder.folder.empty()) services.showMessage(kNoInstallation);
  return folder.folder;
}

}  // namespace

int RunUninstaller(const UninstallerServices &services) {
  const std::string folder = InstallFolderFromSettings(services);
  if (folder.empty()) return kUninstallFailed;

  const std::string removal = WithTrailingSlash(folder) + ProgramFileName("U");
  struct stat info {};
  if (::stat(removal.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    services.showMessage("The removal program " + removal + " is missing. Nothing was removed.");
    return kUninstallFailed;
  }
  // Another user can create the scratch folder's name first: only a folder
  // of our own is used, and the copy in it is always made afresh, so no
  // program left there by anyone is ever started.
  const std::string scratch = RemovalScratchFolder();
  const PrivateFolderResult private_folder = MakePrivateFolder(scratch);
  if (!private_folder.ok) {
    services.showMessage("The scratch folder cannot be used: " + private_folder.error);
    return kUninstallFailed;
  }
  const std::string copy = scratch + "/" + ProgramFileName("U");
  ::unlink(copy.c_str());
  const FileCopyResult copied = CopyToNewFile(removal, copy);
  if (!copied.ok) {
    services.showMessage("The removal program could not be copied: " + copied.error);
    return kUninstallFailed;
  }
  const StartResult started = services.start(copy);
  if (!started.started) {
    services.showMessage("The removal program could not be started: " + started.error);
    return kUninstallFailed;
  }
  return kRemovalStarted;
}

}  // namespace orlamo
