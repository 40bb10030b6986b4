#include "dravik/recovery/thorough/scan_lane.h"

#include <algorithm>
#include <utility>

namespace orlamo::thorough {
namespace {

// The scanner keeps what it is fed in a window of its own: pieces of this
// size keep that window small and in the cache.
constexpr std::size_t kFeedBytes = 128 * 1024;

}  // namespace

ScanLane::ScanLane(std::mutex &mutex, std::condition_variable &scanned)
    : mutex_(mutex), scanned_(scanned), thread_([this](std::stop_token stop) { Work(stop); }) {}

void ScanLane::Submit(std::shared_ptr<ScanSegment> segment) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(segment));
  }
  work_.notify_one();
}

void ScanLane::Work(std::stop_token stop) {
  for (;;) {
    std::shared_ptr<ScanSegment> segment;
    {
      std::unique_lock lock(mutex_);
      if (!work_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
      segment = std::move(queue_.front());
      queue_.pop_front();
    }
    Scan(*segment);
    {
      std::lock_guard lock(mutex_);
      segment->scanned = true;
    }
    scanned_.notify_all();
  }
}

void ScanLane::Scan(ScanSegment &segment) {
  forward_.to = &segment.runs;
  const std::uint8_t *bytes = segment.bytes.data();
  const std::size_t size = segment.bytes.size();
  for (std::size_t at = 0; at < size; at += kFeedBytes)
    scanner_.Feed(segment.offset + at, bytes + at, std::min(kFeedBytes, size - at));
  if (segment.endsRuns) scanner_.Finish();
  segment.bytes.clear();
}

}  // namespace orlamo::thorough
