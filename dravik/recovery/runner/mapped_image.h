#pragma once
// A disk image made by GNU ddrescue, read with its map: the sectors the
// map does not mark as read ('+') were never copied, and the image holds
// zeros there that are not the disk's. Reads fail at them, so that a pass
// counts them as unreadable instead of classifying zeros, as it would on
// the failing disk itself.

#include <memory>
#include <vector>

#include "dravik/recovery/runner/rescue_map.h"
#include "platform/block_device.h"

namespace orlamo {

class MappedImage final : public BlockDevice {
 public:
  // `stretches` in disk order, as ParseMapStretches gives them.
  MappedImage(std::unique_ptr<BlockDevice> image, const std::vector<MapStretch> &stretches);

  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override;
  std::optional<std::uint64_t> SizeInBytes() const override { return image_->SizeInBytes(); }
  const std::string &Path() const override { return image_->Path(); }
  std::uint32_t LogicalSectorSize() const override { return image_->LogicalSectorSize(); }

 private:
  // The first byte at or after `offset` that was not copied; `end` when
  // none before it.
  std::uint64_t FirstMissing(std::uint64_t offset, std::uint64_t end) const;

  std::unique_ptr<BlockDevice> image_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> copied_;  // [from, to), merged, in order
};

}  // namespace orlamo
