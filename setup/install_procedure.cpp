#include "setup/install_procedure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/install_locations.h"
#include "common/installed_file_list.h"
#include "common/launcher_entry.h"
#include "common/polkit_action.h"
#include "platform/held_folder.h"
#include "platform/file_copy.h"
#include "platform/home_ownership.h"

namespace orlamo {

namespace {

constexpr char kLinkError[] = "Error writting link";
constexpr char kDiskFull[] = "Disk Full!";

// A desktop entry on the desktop itself is started only when it may be
// executed; menu entries need only be readable.
constexpr std::filesystem::perms kMenuEntryPerms = std::filesystem::perms(0644);
constexpr std::filesystem::perms kDesktopEntryPerms = std::filesystem::perms(0755);

// Writes the file under a new name of its own beside its final name (made
// with O_EXCL, never through a link another user planted in their home)
// and renames it over whatever was there, so a link at the final name is
// replaced, never written through. What is made in the home folder
// belongs to the home folder's owner.
bool WriteTextFile(const std::string &path, const std::string &text, std::filesystem::perms perms) {
  const std::string home = HomeFolder();
  const std::filesystem::path where(path);
  if (!MakeFoldersOwnedLikeHome(where.parent_path().string(), home)) return false;
  const FolderOpening folder = HeldFolder::Open(where.parent_path().string());
  if (!folder.folder) return false;
  if (folder.folder->ReplaceFile(where.filename().string(), text, static_cast<unsigned>(perms)) != 0) return false;
  GiveToHomeOwner(path, home);
  return true;
}

bool WriteEntry(const LauncherEntry &entry, std::filesystem::perms perms) {
  const std::optional<std::string> text = entry.Text();
  return text && WriteTextFile(entry.path, *text, perms);
}

bool EnoughSpace(const std::string &installFolder, const FreeBytesQuery &freeBytes) {
  const std::optional<std::uint64_t> bytes = freeBytes(installFolder);
  // A folder the system cannot measure is tried; the copies then tell.
  if (!bytes) return true;
  return (*bytes >> 10) >= kRequiredFreeKilobytes;
}

// A file nobody may write to was marked read-only on purpose: it is kept
// as it is, and the copy of its payload does not replace it.
bool IsReadOnlyFile(const struct stat &info) {
  return S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
}

enum class CopyOutcome { kInstalled, kMissing, kReadOnly, kFailed };

CopyOutcome InstallOneFile(const std::string &payload, const std::string &installed, std::string &error) {
  struct stat info {};
  if (::lstat(installed.c_str(), &info) == 0) {
    if (IsReadOnlyFile(info)) return CopyOutcome::kReadOnly;
    // unlink removes a link itself, never what it points to.
    if (!S_ISDIR(info.st_mode)) ::unlink(installed.c_str());
  }
  struct stat source {};
  if (::lstat(payload.c_str(), &source) != 0) return CopyOutcome::kMissing;
  const FileCopyResult copy = CopyToNewFile(payload, installed);
  if (!copy.ok) {
    error = copy.error;
    return CopyOutcome::kFailed;
  }
  ::unlink(payload.c_str());
  return CopyOutcome::kInstalled;
}

void MakeEntries(const std::vector<LauncherEntry> &entries, std::filesystem::perms perms,
                 InstallStepWindow &window) {
  for (const LauncherEntry &entry : entries)
    if (!WriteEntry(entry, perms)) window.ShowMessage(kLinkError);
}

}  // namespace

InstallStepResult RunInstallStep(const InstallRequest &request, const FreeBytesQuery &freeBytes,
                                 InstallStepWindow &window) {
  InstallStepResult result;
  std::vector<LauncherEntry> entries =
      InstallationEntries(request.installFolder, request.desktopEntry, request.withRights);
  if (request.desktopEntry) {
    MakeEntries({entries.back()}, kDesktopEntryPerms, window);
    entries.pop_back();
  }
  window.SetCaption("wait a few moments");
  if (!EnoughSpace(request.installFolder, freeBytes)) {
    window.ShowMessage(kDiskFull);
    result.status = InstallStepStatus::kDiskFull;
    return result;
  }
  for (const std::string &name : InstalledFileList()) {
    std::string error;
    switch (InstallOneFile(request.payloadFolder + "/" + name, request.installFolder + name, error)) {
      case CopyOutcome::kInstalled: result.installed.push_back(name); break;
      case CopyOutcome::kMissing: result.missing.push_back(name); break;
      case CopyOutcome::kReadOnly: result.readOnly.push_back(name); break;
      case CopyOutcome::kFailed:
        if (result.failed.empty()) result.firstFailure = error;
        result.failed.push_back(name);
        break;
    }
  }
  window.SetCaption("Tekvora Installer");
  if (request.withRights && !WriteTextFile(PolkitActionFile(), PolkitPolicyText(request.installFolder), kMenuEntryPerms))
    window.ShowMessage(kLinkError);
  MakeEntries(entries, kMenuEntryPerms, window);
  if (!result.failed.empty()) result.status = InstallStepStatus::kCopiesFailed;
  return result;
}

}  // namespace orlamo
