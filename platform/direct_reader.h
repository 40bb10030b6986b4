#pragma once
// Reads any span of a disk opened for direct I/O, which only takes requests
// aligned to the device's unit (its logical sector size). A request that is
// aligned is read as it is, so it touches no sector it was not asked for;
// one that is not is widened to the unit through a bounce buffer.

#include <cstddef>
#include <cstdint>

#include "platform/aligned_buffer.h"
#include "platform/block_device.h"

namespace orlamo {

// The two ways to read a disk: through its direct-I/O descriptor, which
// refuses (EINVAL) spans not aligned to the device's unit, and through the
// page cache, which takes any span. Both loop over short reads and EINTR.
class ReadChannel {
 public:
  virtual ~ReadChannel() = default;
  virtual ReadOutcome Direct(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) = 0;
  virtual ReadOutcome Buffered(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) = 0;
};

class DirectReader {
 public:
  // Devices that refuse their reported unit are tried at this one, the page
  // size, before reads go through the page cache for good.
  static constexpr std::size_t kWidestAlignment = AlignedBuffer::kAlignment;

  // `alignment`: the unit the device reports (a power of two, at least 512).
  DirectReader(ReadChannel &channel, std::size_t alignment, bool direct);

  // The contract of BlockDevice::ReadAt.
  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length);

  std::size_t Alignment() const { return alignment_; }
  bool IsDirect() const { return direct_; }

 private:
  bool IsAligned(std::uint64_t offset, const std::uint8_t *buffer, std::size_t length) const;
  ReadOutcome ReadWidened(std::uint64_t offset, std::uint8_t *buffer, std::size_t length);
  bool Widen();

  ReadChannel &channel_;
  std::size_t alignment_;
  bool direct_;
  AlignedBuffer bounce_;
};

}  // namespace orlamo
