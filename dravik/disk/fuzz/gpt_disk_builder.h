#pragma once
// Builds a disk around fuzzed GPT entries: protective MBR, primary and
// backup headers with correct checksums, so the fuzzer's entries reach the
// listing instead of failing libblkid's checksum test.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orlamo::fuzzing {

// A run of bytes to write at a byte offset of the disk.
struct DiskPiece {
  std::uint64_t offset;
  std::vector<std::uint8_t> bytes;
};

struct BuiltDisk {
  std::uint64_t sectors = 0;
  std::vector<DiskPiece> pieces;  // everything else reads as zeros
};

// Input: 8 bytes of disk size (128 sectors up to past 2^34), 1 byte of
// entry count (1 to 128), 1 byte of damage flags (bit 0 primary header,
// bit 1 backup header), then the entry array (128 bytes an entry; missing
// bytes are zeros).
BuiltDisk BuildGptDisk(const std::uint8_t *data, std::size_t size);

}  // namespace orlamo::fuzzing
