// Fuzz entry point: the input is a whole disk. It is listed as the drive
// tree lists it (MBR, protective entry, GPT and its backup), every item is
// described, and the default range of every GPT item is planned.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "dravik/disk/drive_enumeration.h"
#include "dravik/disk/drive_information.h"
#include "dravik/recovery/range_pass.h"

namespace {

// The disk lives in an anonymous memory file, so libblkid can open it by
// path as it opens a real image.
class MemoryDisk {
 public:
  MemoryDisk(const std::uint8_t *data, std::size_t size) : fd_(::memfd_create("gpt-fuzz-disk", MFD_CLOEXEC)) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ok_ = fd_ >= 0 && done == size;
  }
  ~MemoryDisk() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemoryDisk(const MemoryDisk &) = delete;
  MemoryDisk &operator=(const MemoryDisk &) = delete;

  bool Ok() const { return ok_; }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
  bool ok_ = false;
};

// What must hold for every GPT item, whatever the table said.
void CheckGptItem(const orlamo::DriveDescriptor &d, std::uint64_t diskSectors) {
  if (d.numSectors == 0 || d.ntRelativeSectors + d.numSectors > diskSectors) __builtin_trap();
  const orlamo::DriveInformation info = orlamo::DescribeDrive(d, 1);
  const std::optional<orlamo::RangePlan> plan = orlamo::PlanRange(d, info.rangeStart, info.rangeEnd);
  if (!plan || plan->start != d.ntRelativeSectors || plan->count != d.numSectors) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  MemoryDisk disk(data, size);
  if (!disk.Ok()) return 0;
  orlamo::PhysicalDrives drives({disk.Path()});
  const orlamo::EnumerationResult result = orlamo::EnumerateDrives(drives);
  const std::uint64_t diskSectors = size / orlamo::kSectorSize;
  for (const orlamo::TreeItem &item : result.tree.Items()) {
    if (!item.descriptor) continue;
    orlamo::DescribeDrive(*item.descriptor, 1);
    if (item.descriptor->type == orlamo::DescriptorType::kPartition &&
        item.descriptor->table == orlamo::PartitionTable::kGpt)
      CheckGptItem(*item.descriptor, diskSectors);
  }
  return 0;
}
