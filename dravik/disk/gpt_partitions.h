#pragma once
// The partitions of a disk listed from its GUID partition table.

#include <optional>
#include <string>

#include "dravik/disk/drive_descriptor.h"
#include "dravik/disk/partition_publisher.h"
#include "platform/gpt_probe.h"

namespace orlamo {

// Sector numbers from here on have byte offsets that fit a signed 64-bit
// file offset; an entry reaching past it is garbage, not a disk.
constexpr std::uint64_t kSectorLimit = std::uint64_t{1} << 54;

// Entries listed from one table at most: a real table has 128 slots, a few
// tools allow more; each listed entry costs a probe of its file system.
constexpr std::size_t kMaxGptPartitions = 256;

// True when one of the four MBR entries is a protective GPT entry (0xEE),
// alone or beside others (a hybrid MBR).
bool HasProtectiveEntry(const std::uint8_t *mbr);

// Publishes the table's entries in table order, each named by the file
// system found in it on the drive at `path`. Entries that lie outside a
// disk of `diskSectors` (when known) or are empty are left out. Returns
// how many entries past kMaxGptPartitions were not listed.
std::size_t ListGptPartitions(const GptTable &table, const DriveDescriptor &disk, const std::string &path,
                       std::optional<std::uint64_t> diskSectors, PartitionPublisher &publisher);

}  // namespace orlamo
