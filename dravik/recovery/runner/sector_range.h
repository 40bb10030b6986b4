#pragma once
// Sectors [first, end) of a disk, in 64-bit sector numbers. Its arithmetic
// clamps instead of wrapping: a range that would pass the last sector
// number ends there, and an end below the start makes an empty range.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace orlamo {

class SectorRange {
 public:
  static constexpr std::uint64_t kNoEnd = std::numeric_limits<std::uint64_t>::max();

  constexpr SectorRange() = default;
  static constexpr SectorRange Between(std::uint64_t first, std::uint64_t end) {
    return SectorRange(first, std::max(first, end));
  }
  static constexpr SectorRange OfCount(std::uint64_t first, std::uint64_t count) {
    return SectorRange(first, count > kNoEnd - first ? kNoEnd : first + count);
  }
  // From `first` to the end of whatever is read.
  static constexpr SectorRange From(std::uint64_t first) { return SectorRange(first, kNoEnd); }

  constexpr std::uint64_t First() const { return first_; }
  constexpr std::uint64_t End() const { return end_; }
  constexpr std::uint64_t Count() const { return end_ - first_; }
  constexpr bool Empty() const { return end_ == first_; }
  constexpr bool Open() const { return end_ == kNoEnd; }
  constexpr bool Contains(std::uint64_t sector) const { return sector >= first_ && sector < end_; }

  // The range cut at the device's end, where it is known.
  constexpr SectorRange Within(std::optional<std::uint64_t> deviceSectors) const {
    if (!deviceSectors) return *this;
    return Between(std::min(first_, *deviceSectors), std::min(end_, *deviceSectors));
  }
  // The range with `sectors` more at its end.
  constexpr SectorRange Widened(std::uint64_t sectors) const {
    return SectorRange(first_, end_ > kNoEnd - sectors ? kNoEnd : end_ + sectors);
  }
  // What is left of the range from `sector` on.
  constexpr SectorRange Rest(std::uint64_t sector) const { return Between(std::clamp(sector, first_, end_), end_); }

  friend constexpr bool operator==(const SectorRange &, const SectorRange &) = default;

 private:
  constexpr SectorRange(std::uint64_t first, std::uint64_t end) : first_(first), end_(end) {}
  std::uint64_t first_ = 0;
  std::uint64_t end_ = 0;
};

}  // namespace orlamo
