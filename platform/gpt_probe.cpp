/*
 * Reads the GUID partition table of a drive through libblkid. ProbeGpt opens the path read-only,
 * sets a new probe on that descriptor and hands it to ReadEntries, which limits the probe to
 * partition tables of type gpt and copies each usable entry's start and size. The status stays
 * kUnreadable unless the probe could be set; after that it is kNone unless a gpt table was parsed.
 */
#include "platform/gpt_probe.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <unistd.h>

namespace orlamo {
namespace {

// libblkid calls here may return null, which becomes an empty string so the comparison below needs
// no separate null check.
std::string TextOrEmpty(const char *text) { return text != nullptr ? std::string(text) : std::string(); }

// Reads the entries of a probe already set on a device.
GptTable ReadEntries(blkid_probe probe) {
  // Superblock probing is turned off so that only partition tables are looked at.
  blkid_probe_enable_superblocks(probe, 0);
  blkid_probe_enable_partitions(probe, 1);
  // Only a GPT: a dos table would also list the protective entry itself.
  char gpt[] = "gpt";
  char *only[] = {gpt, nullptr};
  blkid_probe_filter_partitions_type(probe, BLKID_FLTR_ONLYIN, only);
  GptTable table;
  blkid_partlist list = blkid_probe_get_partitions(probe);
  if (list == nullptr) return table;
  blkid_parttable parsed = blkid_partlist_get_table(list);
  // A list can exist without a parsed table, or with one of another type; both leave the status at
  // kNone.
  if (parsed == nullptr || TextOrEmpty(blkid_parttable_get_type(parsed)) != "gpt") return table;
  table.status = GptStatus::kFound;
  const int count = blkid_partlist_numof_partitions(list);
  for (int i = 0; i < count; ++i) {
    blkid_partition p = blkid_partlist_get_partition(list, i);
    if (p == nullptr) continue;
    const blkid_loff_t start = blkid_partition_get_start(p);
    const blkid_loff_t size = blkid_partition_get_size(p);
    // Entries with a negative start or no size are skipped, so a skipped slot leaves no gap and
    // the rest keep table order.
    if (start < 0 || size <= 0) continue;
    table.entries.push_back(GptEntry{static_cast<std::uint64_t>(start), static_cast<std::uint64_t>(size)});
  }
  return table;
}

}  // namespace

GptTable ProbeGpt(const std::string &path) {
  // Stays kUnreadable when the open, the probe's creation or set_device fails.
  GptTable table{GptStatus::kUnreadable, {}};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return table;
  if (blkid_probe probe = blkid_new_probe()) {
    // Offset 0 and size 0 make the probe cover the whole device.
    if (blkid_probe_set_device(probe, fd, 0, 0) == 0) table = ReadEntries(probe);
    // The probe is freed before the descriptor it reads from is closed.
    blkid_free_probe(probe);
  }
  ::close(fd);
  return table;
}

}  // namespace orlamo
