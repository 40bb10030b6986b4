#pragma once
// The partitions of a GUID partition table, as libblkid reads them.

#include <cstdint>
#include <string>
#include <vector>

namespace orlamo {

// One used entry of the table, in table order. Sector numbers count
// 512-byte sectors whatever the device's own sector size.
struct GptEntry {
  std::uint64_t start = 0;
  std::uint64_t size = 0;

  bool operator==(const GptEntry &) const = default;
};

enum class GptStatus {
  kFound,       // a valid table: the primary, or the backup at the disk end
  kNone,        // no protective MBR, or both tables fail their checks
  kUnreadable,  // the drive could not be opened or probed
};

struct GptTable {
  GptStatus status = GptStatus::kNone;
  std::vector<GptEntry> entries;
};

// Reads the GPT of the drive at `path`, opened read-only. Only a GPT is
// looked for: libblkid checks the protective MBR, the header and entry-array
// checksums, and falls back to the backup table when the primary fails.
GptTable ProbeGpt(const std::string &path);

}  // namespace orlamo
