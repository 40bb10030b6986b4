/*
 * Keeps the furthest sector reached, the unreadable count and block and failure totals. It also
 * keeps one sample per clock second in a deque covering about kRecentSeconds. Rate and TimeLeft
 * compare the oldest and newest samples, and Lines formats everything for the status box.
 */
#include "dravik/recovery/runner/pass_progress.h"

#include <algorithm>

#include "common/count_format.h"
#include "common/message_tables.h"
#include "dravik/disk/drive_descriptor.h"

namespace orlamo {

void PassProgress::AfterBlock(std::uint64_t reached, std::uint64_t unreadable, bool failed, std::int64_t now) {
  // max keeps the position from going back.
  reached_ = std::max(reached_, reached);
  unreadable_ += unreadable;
  ++blocks_;
  if (failed) ++failed_;
  // Blocks within one second overwrite that second's sample.
  if (recent_.empty() || recent_.back().second != now) recent_.push_back({now, reached_, blocks_, failed_});
  else recent_.back() = {now, reached_, blocks_, failed_};
  while (recent_.size() > 1 && now - recent_.front().second > kRecentSeconds) recent_.pop_front();
}

std::uint64_t PassProgress::Done() const {
  // With range [1000,2000), reached 1500 gives 500, and reached 2500 is clipped to 1000.
  if (reached_ <= range_.First()) return 0;
  return std::min(reached_, range_.End()) - range_.First();
}

std::optional<double> PassProgress::Percent() const {
  if (range_.Open()) return std::nullopt;
  // An empty range counts as complete.
  if (range_.Empty()) return 100.0;
  return 100.0 * static_cast<double>(Done()) / static_cast<double>(range_.Count());
}

std::optional<double> PassProgress::Rate() const {
  if (recent_.empty()) return std::nullopt;
  const Sample &last = recent_.back();
  // Before the recent past fills, from the pass's start.
  const bool full = recent_.front().second < last.second;
  const std::int64_t since = full ? recent_.front().second : start_;
  const std::uint64_t from = full ? recent_.front().reached : from_;
  if (last.second <= since) return std::nullopt;
  const std::uint64_t sectors = last.reached > from ? last.reached - from : 0;
  return static_cast<double>(sectors) * kSectorSize / static_cast<double>(last.second - since);
}

PassProgress::Estimate PassProgress::TimeLeft(std::int64_t &seconds) const {
  if (range_.Open() || recent_.empty()) return Estimate::kNone;
  const Sample &first = recent_.front();
  const Sample &last = recent_.back();
  // Most recent reads failing: the disk may take any time over the rest.
  const std::uint64_t blocks = recent_.size() > 1 ? last.blocks - first.blocks : blocks_;
  const std::uint64_t failed = recent_.size() > 1 ? last.failed - first.failed : failed_;
  if (blocks > 0 && failed * 2 > blocks) return Estimate::kFailing;
  const std::optional<double> rate = Rate();
  if (!rate || *rate <= 0) return Estimate::kNone;
  // Bytes left over the recent rate, rounded to whole seconds.
  const double left = static_cast<double>(range_.Count() - Done()) * kSectorSize / *rate;
  seconds = static_cast<std::int64_t>(left + 0.5);
  return Estimate::kSeconds;
}

std::vector<std::string> PassProgress::Lines(int language) const {
  std::vector<std::string> lines;
  if (const std::optional<double> percent = Percent()) {
    lines.push_back(FormatCounts(PickText(texts::kProgressLine, language), *percent,
                                 static_cast<long long>(range_.Count())));
  } else {
    lines.push_back(FormatCounts(PickText(texts::kSectorsReadLine, language), static_cast<long long>(Done())));
  }
  if (const std::optional<double> rate = Rate())
    lines.push_back(FormatText(PickText(texts::kRateLine, language), *rate / 1e6));
  std::int64_t seconds = 0;
  switch (TimeLeft(seconds)) {
    case Estimate::kSeconds:
      // For example, 3725 seconds shows as 1 hour, 2 minutes and 5 seconds.
      lines.push_back(FormatCounts(PickText(texts::kTimeLeftLine, language), static_cast<long long>(seconds / 3600),
                                   static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60)));
      break;
    case Estimate::kFailing:
      lines.push_back(std::string(PickText(texts::kTimeLeftFailingLine, language)));
      break;
    case Estimate::kNone:
      break;
  }
  // The unreadable sectors as a share of the sectors done, or zero before any are done.
  const double share = Done() == 0 ? 0.0 : 100.0 * static_cast<double>(unreadable_) / static_cast<double>(Done());
  lines.push_back(FormatCounts(PickText(texts::kUnreadableLine, language), static_cast<long long>(unreadable_),
                               static_cast<long long>(unreadable_ * kSectorSize / 1024), share));
  return lines;
}

}  // namespace orlamo
