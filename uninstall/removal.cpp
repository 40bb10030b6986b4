/*
 * Plans and then carries out the removal of one installation. PlanRemoval reads the settings file,
 * refuses a folder that is a symbolic link or carries the package marker, and sorts what it finds
 * into files and entries to remove and others to keep, removing nothing. CarryOut unlinks each
 * planned path, then removes the menu and installation folders only when rmdir finds them empty.
 * ConfirmationText and ReportText turn the plan and the outcome into the texts shown before and
 * after.
 */
#include "uninstall/removal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "common/install_locations.h"
#include "common/installed_file_list.h"
#include "common/launcher_entry.h"
#include "common/polkit_action.h"
#include "common/settings_file.h"
#include "common/settings_record.h"

namespace orlamo {

namespace {

// Entries and policies the installer writes are a few hundred bytes.
constexpr std::uintmax_t kMaxWrittenFileSize = 64 * 1024;

bool Exists(const std::string &path) {
  // lstat, not stat, so a dangling link still counts as present and is then named among the kept.
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The text of a small regular file. Links, FIFOs and large files are never
// what the installer wrote, and are not opened.
std::optional<std::string> ReadWrittenFile(const std::string &path) {
  struct stat info {};
  // Judged by lstat, so a link is refused rather than followed; a FIFO is refused here because
  // opening it would block until a writer appears.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uintmax_t>(info.st_size) > kMaxWrittenFileSize)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsLink(const std::string &path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

void PlanFiles(RemovalPlan &plan) {
  std::error_code error;
  // The error overload yields no items when the folder cannot be read, leaving both lists empty;
  // the walk is one level deep, so nothing inside subfolders or behind linked folders is listed.
  for (const auto &item : std::filesystem::directory_iterator(plan.installFolder, error)) {
    const std::string name = item.path().filename().string();
    // A folder under a listed name was not made by the installer; a link
    // under one is removed as a link.
    const bool folder = !item.is_symlink(error) && item.is_directory(error);
    // is_directory follows links, so the is_symlink test is what puts a link to a folder under a
    // listed name into files, to be unlinked.
    if (IsInstalledFileName(name) && !folder)
      plan.files.push_back(item.path().string());
    else
      plan.keptOthers.push_back(item.path().string());
  }
  std::sort(plan.files.begin(), plan.files.end());
  std::sort(plan.keptOthers.begin(), plan.keptOthers.end());
}

void PlanEntries(RemovalPlan &plan) {
  // Each entry is a copy so withRights can be flipped; a file counts as the installer's when it
  // matches either the plain text or the with-rights text, so an entry from either kind of install
  // is recognised. Absent entries are not listed at all.
  for (LauncherEntry entry : InstallationEntries(plan.installFolder, true, false)) {
    if (!Exists(entry.path)) continue;
    const std::optional<std::string> text = ReadWrittenFile(entry.path);
    const std::optional<std::string> plain = entry.Text();
    entry.withRights = true;
    if (text && (*text == plain || *text == entry.Text()))
      plan.entries.push_back(entry.path);
    else
      plan.keptOthers.push_back(entry.path);
  }
  const std::optional<std::string> policy = ReadWrittenFile(PolkitActionFile());
  // The polkit action file is planned only when it matches the policy for this very folder.
  if (policy && *policy == PolkitPolicyText(plan.installFolder)) plan.entries.push_back(PolkitActionFile());
}

void RemoveFile(const std::string &path, RemovalReport &report) {
  // unlink removes a link itself, never its target; a failure is kept with the system's reason, as
  // in "path (Permission denied)".
  if (::unlink(path.c_str()) == 0)
    report.removed.push_back(path);
  else
    report.left.push_back(path + " (" + std::strerror(errno) + ")");
}

void RemoveFolderIfEmpty(const std::string &folder, RemovalReport &report) {
  // Trailing slashes are trimmed so "/opt/x//" is reported as "/opt/x/"; the size check keeps a
  // lone "/". rmdir succeeds only on an empty folder, and a folder already gone adds nothing to
  // the report.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (::rmdir(path.c_str()) == 0) {
    report.removed.push_back(path + "/");
  } else if (errno == ENOTEMPTY || errno == EEXIST) {
    report.left.push_back(path + "/ (it holds files the installation did not make)");
  }
}

std::string Lines(const std::vector<std::string> &items) {
  std::string text;
  for (const std::string &item : items) text += "\n  " + item;
  return text;
}

}  // namespace

PlanResult PlanRemoval(const std::string &settingsPath) {
  PlanResult result;
  SettingsRecord record = MakeDefaultSettingsRecord();
  if (!SettingsFileExists(settingsPath) || !CheckSettingsFile(settingsPath) ||
      !ReadSettingsRecord(settingsPath, record)) {
    result.error = "The settings file " + settingsPath + " is missing or damaged: no installation is known.";
    return result;
  }
  const FolderResult folder = InstallFolderOf(record);
  if (!folder.ok || folder.folder.empty() || folder.folder.front() != '/') {
    result.error = folder.ok ? "The settings file names no installation folder." : folder.error;
    return result;
  }
  RemovalPlan &plan = result.plan;
  plan.installFolder = WithTrailingSlash(folder.folder);
  // The slash is dropped because lstat on "x/" resolves a link named x to its target, so IsLink
  // would never see the link.
  const std::string bare = plan.installFolder.substr(0, plan.installFolder.size() - 1);
  // Going through a link would remove files from wherever it points.
  if (IsLink(bare)) {
    result.error = bare + " is a symbolic link; nothing is removed through it.";
    return result;
  }
  if (std::filesystem::exists(plan.installFolder + kPackageMarkerName)) {
    result.error = plan.installFolder + " was installed by the package orlamo-recovery: remove it with the package "
                   "manager (apt remove orlamo-recovery).";
    return result;
  }
  plan.settingsPath = settingsPath;
  PlanFiles(plan);
  PlanEntries(plan);
  result.ok = true;
  return result;
}

// Files and entries go first so rmdir can find the menu and installation folders empty; the
// installation folder is tried last, after the settings file. Kept paths are only named, never
// touched.
RemovalReport CarryOut(const RemovalPlan &plan) {
  RemovalReport report;
  for (const std::string &file : plan.files) RemoveFile(file, report);
  for (const std::string &entry : plan.entries) RemoveFile(entry, report);
  if (std::filesystem::exists(MenuFolder())) RemoveFolderIfEmpty(MenuFolder(), report);
  if (!plan.settingsPath.empty()) RemoveFile(plan.settingsPath, report);
  RemoveFolderIfEmpty(plan.installFolder, report);
  for (const std::string &other : plan.keptOthers) report.left.push_back(other + " (not made by the installation)");
  return report;
}

std::string ConfirmationText(const RemovalPlan &plan) {
  return "Remove Tekvora OrlamoRecovery from " + plan.installFolder + "?\n\n" + std::to_string(plan.files.size()) +
         " installed files, " + std::to_string(plan.entries.size()) +
         " menu and desktop entries or polkit actions and the settings file will be removed." +
         (plan.keptOthers.empty() ? std::string() : "\nThese were not made by the installation and stay:" + Lines(plan.keptOthers));
}

std::string ReportText(const RemovalReport &report) {
  // For two removed paths this gives "Removed 2 items." followed by each path on its own indented
  // line.
  std::string text = "Removed " + std::to_string(report.removed.size()) + " items." + Lines(report.removed);
  if (!report.left.empty()) text += "\n\nLeft in place:" + Lines(report.left);
  return text;
}

}  // namespace orlamo
