#pragma once
// How far a pass has come and how long it has left, told honestly: the
// rate is that of the recent past, not of the whole pass (a disk slows
// down in its bad areas and inner tracks), and where most recent reads
// failed the time left is unknown rather than a number nobody should plan by.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "dravik/recovery/runner/sector_range.h"

namespace orlamo {

// The recent past the rate is taken over, in seconds of the pass clock.
constexpr std::int64_t kRecentSeconds = 20;

class PassProgress {
 public:
  // `range` is what the percentage counts (an open range counts sectors
  // only); reading starts at `from` (later than the range's first sector
  // when a pass goes on where an earlier one stopped) at second `start`.
  PassProgress(SectorRange range, std::uint64_t from, std::int64_t start)
      : range_(range), from_(from), start_(start), reached_(from) {}

  // After a block: the sector the pass has reached, the sectors of the
  // block that could not be read, whether it failed.
  void AfterBlock(std::uint64_t reached, std::uint64_t unreadable, bool failed, std::int64_t now);

  // Sectors an earlier, interrupted pass could not read before this one
  // went on from where it stopped.
  void CountEarlier(std::uint64_t unreadable) { unreadable_ += unreadable; }

  std::uint64_t Reached() const { return reached_; }
  std::uint64_t Done() const;  // sectors of the range behind the pass
  std::uint64_t Unreadable() const { return unreadable_; }
  std::optional<double> Percent() const;
  // Bytes a second over the recent past; nothing before a second has passed.
  std::optional<double> Rate() const;
  enum class Estimate { kNone, kSeconds, kFailing };
  Estimate TimeLeft(std::int64_t &seconds) const;

  // The status box's lines: read so far, rate, time left, unreadable.
  std::vector<std::string> Lines(int language) const;

 private:
  struct Sample {
    std::int64_t second;
    std::uint64_t reached;
    std::uint64_t blocks;
    std::uint64_t failed;
  };

  SectorRange range_;
  std::uint64_t from_;
  std::int64_t start_;
  std::uint64_t reached_;
  std::uint64_t unreadable_ = 0;
  std::uint64_t blocks_ = 0;
  std::uint64_t failed_ = 0;
  std::deque<Sample> recent_;  // one a second, over kRecentSeconds
};

}  // namespace orlamo
