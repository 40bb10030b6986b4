#pragma once
// The opened drives, indexed by drive number. Only 0x80 to 0x89 are filled;
// a drive stays open until the table goes away.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/block_device.h"

namespace orlamo {

class DriveHandleTable {
 public:
  static constexpr std::size_t kSlots = 256;

  // Null when the slot is empty or its open failed.
  BlockDevice *Device(std::uint16_t drive) const {
    return drive < kSlots ? slots_[drive].get() : nullptr;
  }
  void Store(std::uint16_t drive, std::unique_ptr<BlockDevice> device) {
    if (drive < kSlots) slots_[drive] = std::move(device);
  }

 private:
  std::array<std::unique_ptr<BlockDevice>, kSlots> slots_;
};

}  // namespace orlamo
