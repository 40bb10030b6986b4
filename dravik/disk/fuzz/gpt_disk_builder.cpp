/*
 * Turns fuzzer bytes into a sparse GPT disk as a list of byte pieces. A protective MBR sits at
 * sector 0, the primary header at sector 1 with its entry array from sector 2, and the backup
 * entry array and header at the disk's end. Header and entry checksums are real CRC-32 values, so
 * only the damage bits make a header fail.
 */
#include "dravik/disk/fuzz/gpt_disk_builder.h"

#include <algorithm>
#include <cstring>

namespace orlamo::fuzzing {
namespace {

constexpr std::uint64_t kSector = 512;
constexpr std::uint64_t kMinSectors = 128;
// Past 2^34 sectors (8 TiB): far beyond the 32-bit MBR limit, still sparse
// in memory.
constexpr std::uint64_t kSizeSpan = std::uint64_t{1} << 34;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMaxEntries = 128;
constexpr std::size_t kHeaderSize = 92;
constexpr std::uint64_t kFirstUsable = 34;

// Bitwise reflected CRC-32 with polynomial 0xEDB88320, as GPT checksums use; the mask 0u - (crc &
// 1u) applies the polynomial only when the low bit is 1.
std::uint32_t Crc32(const std::uint8_t *p, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put(std::vector<std::uint8_t> &b, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Bytes past `size` count as zero, so a short input still yields a disk size.
std::uint64_t Take64(const std::uint8_t *data, std::size_t size, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8 && at + i < size; ++i) v |= std::uint64_t{data[at + i]} << (8 * i);
  return v;
}

std::vector<std::uint8_t> ProtectiveMbr(std::uint64_t sectors) {
  std::vector<std::uint8_t> mbr(kSector);
  mbr[446 + 4] = 0xEE;
  Put(mbr, 446 + 8, 1, 4);
  // The MBR size field holds 32 bits, so a disk past 2^32 sectors gets UINT32_MAX.
  Put(mbr, 446 + 12, std::min<std::uint64_t>(sectors - 1, UINT32_MAX), 4);
  mbr[510] = 0x55;
  mbr[511] = 0xAA;
  return mbr;
}

std::vector<std::uint8_t> Header(std::uint64_t self, std::uint64_t other, std::uint64_t entriesAt,
                                 std::uint64_t sectors, std::size_t count, std::uint32_t entriesCrc, bool damaged) {
  std::vector<std::uint8_t> h(kSector);
  std::memcpy(h.data(), "EFI PART", 8);
  Put(h, 8, 0x00010000, 4);
  Put(h, 12, kHeaderSize, 4);
  Put(h, 24, self, 8);
  Put(h, 32, other, 8);
  Put(h, 40, kFirstUsable, 8);
  Put(h, 48, sectors - kFirstUsable, 8);
  Put(h, 56, 0x0123456789ABCDEF, 8);
  Put(h, 72, entriesAt, 8);
  Put(h, 80, count, 4);
  Put(h, 84, kEntrySize, 4);
  Put(h, 88, entriesCrc, 4);
  // The header CRC covers the 92 header bytes while its own field is still zero, so it is written
  // last; a damage flag flips its lowest bit.
  Put(h, 16, Crc32(h.data(), kHeaderSize) ^ (damaged ? 1u : 0u), 4);
  return h;
}

}  // namespace

BuiltDisk BuildGptDisk(const std::uint8_t *data, std::size_t size) {
  BuiltDisk disk;
  // At least 128 sectors keeps everything apart: 128 entries take 32 sectors, so the backup array
  // starts at 127 - 32 = 95, above the primary array's last sector, 33.
  disk.sectors = kMinSectors + Take64(data, size, 0) % kSizeSpan;
  // Example: byte 8 of 200 gives 1 + 200 % 128 = 73 entries, 9,344 bytes or 19 sectors.
  const std::size_t count = 1 + (size > 8 ? data[8] : 0) % kMaxEntries;
  const std::uint8_t damage = size > 9 ? data[9] : 0;
  std::vector<std::uint8_t> entries(count * kEntrySize);
  if (size > 10) std::memcpy(entries.data(), data + 10, std::min(entries.size(), size - 10));
  const std::uint32_t entriesCrc = Crc32(entries.data(), entries.size());
  const std::uint64_t entrySectors = (entries.size() + kSector - 1) / kSector;
  const std::uint64_t last = disk.sectors - 1;
  const std::uint64_t backupEntries = last - entrySectors;

  disk.pieces.push_back({0, ProtectiveMbr(disk.sectors)});
  disk.pieces.push_back({kSector, Header(1, last, 2, disk.sectors, count, entriesCrc, damage & 1)});
  disk.pieces.push_back({2 * kSector, entries});
  disk.pieces.push_back({backupEntries * kSector, entries});
  disk.pieces.push_back({last * kSector, Header(last, 1, backupEntries, disk.sectors, count, entriesCrc, damage & 2)});
  return disk;
}

}  // namespace orlamo::fuzzing
