#pragma once
// A disk as the engine sees it: bytes at 64-bit offsets, read-only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orlamo {

struct ReadOutcome {
  std::size_t bytes = 0;  // bytes really read into the buffer
  int error = 0;          // errno of the failure that ended the read; 0 means end of device
};

class BlockDevice {
 public:
  virtual ~BlockDevice() = default;

  // Reads up to `length` bytes at `offset`. Fewer bytes than asked with
  // error 0 means the device ended there; with an error, the read stopped at
  // a failure. Bytes past `bytes` in the buffer are unspecified.
  virtual ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) = 0;

  // Size of the device in bytes, when it can be learned.
  virtual std::optional<std::uint64_t> SizeInBytes() const = 0;

  virtual const std::string &Path() const = 0;

  // The unit the disk counts its sectors in: 512, or 4096 on a 4Kn disk,
  // whose partition tables count in 4096-byte sectors.
  virtual std::uint32_t LogicalSectorSize() const { return 512; }
};

}  // namespace orlamo
