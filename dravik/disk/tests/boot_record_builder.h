#pragma once
// Builds master and extended boot records byte by byte on a FakeDisk, for
// the table shapes the partitioning tools refuse to write.

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/fake_disk.h"

namespace orlamo::testing {

struct TableEntry {
  std::uint8_t type = 0;
  std::uint32_t first = 0;  // relative first sector as stored
  std::uint32_t size = 0;
  std::uint8_t head = 0;
  std::uint8_t sectorCode = 0;
  std::uint8_t cylinderLow = 0;
};

struct BootRecordAt {
  std::uint64_t sector = 0;
  std::vector<TableEntry> entries;  // at most four, from entry 0 on
};

struct DiskShape {
  std::uint64_t sectors = 0;
  std::vector<BootRecordAt> tables;
  std::vector<std::uint64_t> bad;
  std::size_t truncateTo = 0;  // when not 0, the disk ends after this many bytes
};

// Writes entry i of the table in `record` (512 bytes). Boot flag and ending
// CHS get bytes the reader must ignore.
inline void WriteEntry(std::uint8_t *record, int i, const TableEntry &e) {
  std::uint8_t *p = record + 446 + 16 * i;
  const std::uint8_t bytes[16] = {0x80,
                                  e.head,
                                  e.sectorCode,
                                  e.cylinderLow,
                                  e.type,
                                  0xFE,
                                  0xFF,
                                  0xFF,
                                  static_cast<std::uint8_t>(e.first),
                                  static_cast<std::uint8_t>(e.first >> 8),
                                  static_cast<std::uint8_t>(e.first >> 16),
                                  static_cast<std::uint8_t>(e.first >> 24),
                                  static_cast<std::uint8_t>(e.size),
                                  static_cast<std::uint8_t>(e.size >> 8),
                                  static_cast<std::uint8_t>(e.size >> 16),
                                  static_cast<std::uint8_t>(e.size >> 24)};
  for (int k = 0; k < 16; ++k) p[k] = bytes[k];
}

inline std::shared_ptr<FakeDisk> BuildDisk(const DiskShape &shape) {
  auto disk = FakeDisk::OfSectors(shape.sectors);
  for (const auto &table : shape.tables) {
    std::uint8_t *record = disk->Sector(table.sector);
    for (std::size_t i = 0; i < table.entries.size(); ++i) WriteEntry(record, static_cast<int>(i), table.entries[i]);
    record[510] = 0x55;
    record[511] = 0xAA;
  }
  for (const auto sector : shape.bad) disk->MarkBad(sector);
  if (shape.truncateTo != 0) disk->Bytes().resize(shape.truncateTo);
  return disk;
}

}  // namespace orlamo::testing
