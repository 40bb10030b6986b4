#include "platform/folder_on_disk.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

namespace orlamo {
namespace {

namespace fs = std::filesystem;

// Device mapper over md over partitions is about as deep as stacks go; the
// cap only guards against a loop in a damaged or made-up tree.
constexpr int kMaxLayers = 8;

void CollectDisks(const fs::path &blockFolder, int depth, std::set<std::string> &disks) {
  std::error_code ec;
  fs::path folder = fs::canonical(blockFolder, ec);
  if (ec || depth > kMaxLayers) return;
  if (fs::exists(folder / "partition", ec)) folder = folder.parent_path();
  bool layered = false;
  for (const fs::directory_entry &slave : fs::directory_iterator(folder / "slaves", ec)) {
    layered = true;
    CollectDisks(slave.path(), depth + 1, disks);
  }
  if (!layered) disks.insert(folder.string());
}

}  // namespace

std::set<std::string> WholeDisksOf(dev_t device, const std::string &sysRoot) {
  std::set<std::string> disks;
  const fs::path link = fs::path(sysRoot) / "dev" / "block" /
                        (std::to_string(major(device)) + ":" + std::to_string(minor(device)));
  std::error_code ec;
  if (!fs::exists(link, ec)) return disks;
  CollectDisks(link, 0, disks);
  return disks;
}

bool FolderIsOnDisk(const std::string &folder, const std::string &devicePath, const std::string &sysRoot) {
  struct stat device {};
  struct stat place {};
  if (::stat(devicePath.c_str(), &device) != 0 || !S_ISBLK(device.st_mode)) return false;
  if (::stat(folder.c_str(), &place) != 0) return false;
  const std::set<std::string> read = WholeDisksOf(device.st_rdev, sysRoot);
  for (const std::string &disk : WholeDisksOf(place.st_dev, sysRoot))
    if (read.count(disk) != 0) return true;
  return false;
}

}  // namespace orlamo
