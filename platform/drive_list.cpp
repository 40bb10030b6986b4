/*
 * Chooses the drive paths: the caller's, cut to ten, or else the machine's block devices that have
 * real backing, sorted by name and then capped.
 */
#include "platform/drive_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace orlamo {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string &s, const char *prefix) { return s.rfind(prefix, 0) == 0; }

// A loop device counts only when its backing_file can be read and its first line is not empty.
bool LoopIsBound(const fs::path &entry) {
  std::ifstream in(entry / "loop" / "backing_file");
  std::string backing;
  return in && std::getline(in, backing) && !backing.empty();
}

bool HasBackingDevice(const fs::path &entry, const std::string &name) {
  if (StartsWith(name, "ram") || StartsWith(name, "zram")) return false;
  if (StartsWith(name, "loop")) return LoopIsBound(entry);
  std::error_code ec;
  // Other names count when sysfs shows a device entry under them; an error reading it counts as
  // absent.
  return fs::exists(entry / "device", ec);
}

}  // namespace

std::vector<std::string> MachineDiskPaths(const std::string &sysBlock) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(sysBlock, ec)) {
    const std::string name = entry.path().filename().string();
    if (HasBackingDevice(entry.path(), name)) names.push_back(name);
  }
  // Sorting before the cap fixes the numbering: with sda, sdb and nvme0n1, drive 0 is nvme0n1.
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  for (const auto &name : names) {
    if (paths.size() == kMaxDrives) break;
    paths.push_back("/dev/" + name);
  }
  return paths;
}

std::vector<std::string> DrivePaths(const std::vector<std::string> &given) {
  if (given.empty()) return MachineDiskPaths();
  std::vector<std::string> paths(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(std::min(given.size(), kMaxDrives)));
  return paths;
}

}  // namespace orlamo
