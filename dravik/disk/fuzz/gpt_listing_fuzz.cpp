// Fuzz entry point for the GPT listing. An input whose first byte is even is
// a whole disk as it is; an odd one is the description of a disk built
// around fuzzed GPT entries with valid checksums (gpt_disk_builder.h), which
// may be terabytes large. The disk is listed as the drive tree lists it,
// every item described, and the default range of every GPT item planned.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "dravik/disk/drive_enumeration.h"
#include "dravik/disk/drive_information.h"
#include "dravik/disk/fuzz/gpt_disk_builder.h"
#include "dravik/recovery/range_pass.h"

namespace {

// The disk lives in an anonymous memory file, sparse where nothing is
// written, so libblkid can open it by path as it opens a real image.
class MemoryDisk {
 public:
  explicit MemoryDisk(std::uint64_t size) : fd_(::memfd_create("gpt-fuzz-disk", MFD_CLOEXEC)) {
    ok_ = fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
  }
  ~MemoryDisk() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemoryDisk(const MemoryDisk &) = delete;
  MemoryDisk &operator=(const MemoryDisk &) = delete;

  void Write(std::uint64_t offset, const std::uint8_t *data, std::size_t size) {
    std::size_t done = 0;
    while (ok_ && done < size) {
      const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + done));
      if (n <= 0) ok_ = false;
      else done += static_cast<std::size_t>(n);
    }
  }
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
  // The defaults are the partition itself, however long it is.
  if (!plan || plan->start != d.ntRelativeSectors || plan->count != d.numSectors) __builtin_trap();
}

void ListDisk(const std::string &path, std::uint64_t diskSectors) {
  orlamo::PhysicalDrives drives({path});
  const orlamo::EnumerationResult result = orlamo::EnumerateDrives(drives);
  for (const orlamo::TreeItem &item : result.tree.Items()) {
    if (!item.descriptor) continue;
    orlamo::DescribeDrive(*item.descriptor, 1);
    if (item.descriptor->type == orlamo::DescriptorType::kPartition &&
        item.descriptor->table == orlamo::PartitionTable::kGpt)
      CheckGptItem(*item.descriptor, diskSectors);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > 0 && data[0] % 2 == 1) {
    const orlamo::fuzzing::BuiltDisk built = orlamo::fuzzing::BuildGptDisk(data + 1, size - 1);
    MemoryDisk disk(built.sectors * orlamo::kSectorSize);
    for (const auto &piece : built.pieces) disk.Write(piece.offset, piece.bytes.data(), piece.bytes.size());
    if (disk.Ok()) ListDisk(disk.Path(), built.sectors);
    return 0;
  }
  MemoryDisk disk(size);
  disk.Write(0, data, size);
  if (disk.Ok()) ListDisk(disk.Path(), size / orlamo::kSectorSize);
  return 0;
}
