// The partition-table reader on arbitrary disk bytes. The input is the
// master boot record followed by records of a sector number (4 bytes,
// little-endian) and that sector's 512 bytes, so the fuzzer can put
// extended boot records where the tables point. Every other sector of the
// 2 TiB disk reads as zeros.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "dravik/disk/drive_enumeration.h"
#include "dravik/disk/drive_information.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace orlamo;

constexpr std::uint64_t kDiskBytes = std::uint64_t{1} << 41;
constexpr std::size_t kSector = 512;

class SparseDisk final : public BlockDevice {
 public:
  SparseDisk(const std::uint8_t *data, std::size_t size) {
    const std::size_t mbr = std::min(size, kSector);
    sectors_[0].assign(data, data + mbr);
    for (std::size_t at = mbr; at + 4 <= size; at += 4 + kSector) {
      const std::uint32_t sector =
          data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t{data[at + 3]} << 24;
      const std::size_t length = std::min(kSector, size - at - 4);
      sectors_[sector].assign(data + at + 4, data + at + 4 + length);
    }
  }
  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    ReadOutcome out;
    if (offset >= kDiskBytes) return out;
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, kDiskBytes - offset));
    std::memset(buffer, 0, length);
    for (std::size_t done = 0; done < length;) {
      const std::uint64_t at = offset + done;
      const std::size_t within = static_cast<std::size_t>(at % kSector);
      const std::size_t piece = std::min(kSector - within, length - done);
      const auto found = sectors_.find(at / kSector);
      if (found != sectors_.end() && within < found->second.size())
        std::memcpy(buffer + done, found->second.data() + within, std::min(piece, found->second.size() - within));
      done += piece;
    }
    out.bytes = length;
    return out;
  }
  std::optional<std::uint64_t> SizeInBytes() const override { return kDiskBytes; }
  const std::string &Path() const override { return path_; }

 private:
  std::map<std::uint64_t, std::vector<std::uint8_t>> sectors_;
  std::string path_ = "fuzz";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  PhysicalDrives drives({"fuzz"}, [data, size](const std::string &) {
    return OpenResult{std::make_unique<SparseDisk>(data, size), 0, NotADisk::kNone};
  });
  const EnumerationResult result = EnumerateDrives(drives);
  const std::vector<TreeItem> &items = result.tree.Items();
  FUZZ_CHECK(result.diskCount == 1);
  // The primary table and each link of the chain add at most four entries.
  FUZZ_CHECK(items.size() <= 3 + 4 * (1 + static_cast<std::size_t>(kMaxExtendedLinks)));
  for (std::size_t i = 0; i < items.size(); ++i) {
    FUZZ_CHECK(items[i].parent < static_cast<int>(i));
    if (!items[i].descriptor) continue;
    const DriveDescriptor &d = *items[i].descriptor;
    FUZZ_CHECK(d.drive == 0x80);
    const DriveInformation info = DescribeDrive(d, 1 + static_cast<int>(i % 6));
    FUZZ_CHECK(!info.lines.empty());
  }
  return 0;
}
