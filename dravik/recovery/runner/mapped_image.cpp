/*
 * Turns the map's '+' stretches into sorted, merged [from, to) intervals. ReadAt passes a read
 * straight through when FirstMissing finds every byte copied. Otherwise it reads only up to the
 * first missing byte and fails with EIO, as a disk does.
 */
#include "dravik/recovery/runner/mapped_image.h"

#include <algorithm>
#include <cerrno>

namespace orlamo {

MappedImage::MappedImage(std::unique_ptr<BlockDevice> image, const std::vector<MapStretch> &stretches)
    : image_(std::move(image)) {
  for (const MapStretch &s : stretches) {
    if (s.status != '+' || s.size == 0) continue;
    // Adjacent or overlapping stretches join: [0,512) and [512,1024) become [0,1024). This relies
    // on the stretches coming in disk order.
    if (!copied_.empty() && copied_.back().second >= s.from) {
      copied_.back().second = std::max(copied_.back().second, s.from + s.size);
    } else {
      copied_.emplace_back(s.from, s.from + s.size);
    }
  }
}

std::uint64_t MappedImage::FirstMissing(std::uint64_t offset, std::uint64_t end) const {
  // upper_bound finds the first interval starting after offset, so only the one before it can hold
  // offset. With copied [0,1024) and [2048,4096), offset 1500 gives 1500. Offset 2100 with end
  // 5000 gives 4096.
  auto at = std::upper_bound(copied_.begin(), copied_.end(), offset,
                             [](std::uint64_t value, const auto &stretch) { return value < stretch.first; });
  if (at == copied_.begin()) return offset;
  --at;
  if (offset >= at->second) return offset;
  return std::min(at->second, end);
}

ReadOutcome MappedImage::ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) {
  const std::uint64_t end = offset + length;
  const std::uint64_t missing = FirstMissing(offset, end);
  if (missing == end) return image_->ReadAt(offset, buffer, length);
  // As a disk does: what comes before the first sector it cannot read, then EIO.
  ReadOutcome out;
  if (missing > offset) out = image_->ReadAt(offset, buffer, static_cast<std::size_t>(missing - offset));
  // A failure of the partial read itself is returned as it came.
  if (out.error == 0 && out.bytes == missing - offset) out.error = EIO;
  return out;
}

}  // namespace orlamo
