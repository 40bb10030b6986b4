#pragma once
// One 16-byte entry of a master or extended boot record's partition table.

#include <cstdint>
#include <string_view>

namespace orlamo {

constexpr std::size_t kPartitionTableOffset = 446;
constexpr int kPartitionEntries = 4;

struct PartitionEntry {
  std::uint8_t head = 0;
  std::uint8_t sectorCode = 0;
  std::uint8_t cylinderLow = 0;
  std::uint8_t type = 0;
  std::uint32_t firstSector = 0;  // relative to the table's base
  std::uint32_t size = 0;

  bool IsExtended() const { return type == 0x05 || type == 0x0F; }
  bool IsEmpty() const { return type == 0x00; }
};

inline std::uint32_t LittleEndian32(const std::uint8_t *p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Entry i (0 to 3) of a 512-byte boot record.
inline PartitionEntry ParsePartitionEntry(const std::uint8_t *bootRecord, int i) {
  const std::uint8_t *e = bootRecord + kPartitionTableOffset + 16 * i;
  return PartitionEntry{e[1], e[2], e[3], e[4], LittleEndian32(e + 8), LittleEndian32(e + 12)};
}

// Name of a partition by its type byte; extended and empty entries are
// never named because they are never listed.
constexpr std::string_view PartitionTypeName(std::uint8_t type) {
  switch (type) {
    case 0x01: return "FAT12";
    case 0x04:
    case 0x06:
    case 0x0E: return "FAT16";
    case 0x07: return "NTFS";
    case 0x0B:
    case 0x0C: return "FAT32";
    default: return "Unknown";
  }
}

}  // namespace orlamo
