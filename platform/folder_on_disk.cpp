#include "platform/folder_on_disk.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace orlamo {
namespace {

namespace fs = std::filesystem;

// Device mapper over md over partitions is about as deep as stacks go; the
// cap only guards against a loop in a damaged or made-up tree.
constexpr int kMaxLayers = 8;

struct Walk {
  std::string sysRoot;
  bool throughImages;
};

void CollectDisks(const fs::path &blockFolder, int depth, const Walk &walk, std::set<std::string> &disks);

// The file a loop device reads, and what it lies on.
void CollectBackingFile(const fs::path &loopFolder, int depth, const Walk &walk, std::set<std::string> &disks) {
  std::ifstream in(loopFolder / "loop" / "backing_file");
  std::string path;
  if (!std::getline(in, path) || path.empty()) return;
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
    return;
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return;
  disks.insert(ImageMark(file.st_dev, file.st_ino));
  const fs::path link = fs::path(walk.sysRoot) / "dev" / "block" /
                        (std::to_string(major(file.st_dev)) + ":" + std::to_string(minor(file.st_dev)));
  std::error_code ec;
  if (fs::exists(link, ec)) CollectDisks(link, depth + 1, walk, disks);
}

void CollectDisks(const fs::path &blockFolder, int depth, const Walk &walk, std::set<std::string> &disks) {
  std::error_code ec;
  fs::path folder = fs::canonical(blockFolder, ec);
  if (ec || depth > kMaxLayers) return;
  if (walk.throughImages) CollectBackingFile(folder, depth, walk, disks);
  if (fs::exists(folder / "partition", ec)) folder = folder.parent_path();
  bool layered = false;
  for (const fs::directory_entry &slave : fs::directory_iterator(folder / "slaves", ec)) {
    layered = true;
    CollectDisks(slave.path(), depth + 1, walk, disks);
  }
  if (!layered) disks.insert(folder.string());
}

}  // namespace

std::set<std::string> WholeDisksOf(dev_t device, const std::string &sysRoot, bool throughImages) {
  std::set<std::string> disks;
  const fs::path link = fs::path(sysRoot) / "dev" / "block" /
                        (std::to_string(major(device)) + ":" + std::to_string(minor(device)));
  std::error_code ec;
  if (!fs::exists(link, ec)) return disks;
  CollectDisks(link, 0, Walk{sysRoot, throughImages}, disks);
  return disks;
}

std::string ImageMark(dev_t device, ino_t inode) {
  return "image " + std::to_string(device) + ":" + std::to_string(inode);
}

bool FolderIsOnDisk(const std::string &folder, const std::string &devicePath, const std::string &sysRoot) {
  struct stat device {};
  struct stat place {};
  if (::stat(devicePath.c_str(), &device) != 0 || ::stat(folder.c_str(), &place) != 0) return false;
  // Writing into a loop device's file system writes into its image and so
  // onto the disk the image lies on; reading one reads only the image.
  const std::set<std::string> written = WholeDisksOf(place.st_dev, sysRoot, true);
  if (S_ISREG(device.st_mode)) return written.count(ImageMark(device.st_dev, device.st_ino)) != 0;
  if (!S_ISBLK(device.st_mode)) return false;
  const std::set<std::string> read = WholeDisksOf(device.st_rdev, sysRoot);
  for (const std::string &disk : written)
    if (read.count(disk) != 0) return true;
  return false;
}

}  // namespace orlamo
