#include "dravik/recovery/thorough/parallel_scanner.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "dravik/recovery/thorough/quiet_point.h"
#include "dravik/recovery/thorough/structure_sector.h"

namespace orlamo::thorough {
namespace {

constexpr unsigned kMostLanes = 4;

}  // namespace

unsigned ParallelScanner::DefaultLanes() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostLanes);
}

ParallelScanner::ParallelScanner(RunSink &sink, unsigned lanes, Sizes sizes)
    : sink_(sink), sizes_(sizes), mostInFlight_(2 * std::max(lanes, 1u)) {
  for (unsigned k = 0; k < std::max(lanes, 1u); ++k) lanes_.push_back(std::make_unique<ScanLane>(mutex_, scanned_));
  lane_ = lanes_.size() - 1;
}

void ParallelScanner::Feed(std::uint64_t offset, const std::uint8_t *bytes, std::size_t length) {
  if (length == 0) return;
  // A hole: the bytes before it are a segment of their own. (A lane that
  // goes on across a hole sees it and ends its runs as one scanner would.)
  if (!pending_.empty() && offset != pendingOffset_ + pending_.size()) Submit(pending_.size(), true);
  if (pending_.empty()) pendingOffset_ = offset;
  pending_.insert(pending_.end(), bytes, bytes + length);
  CutSegments();
  ReplayScanned();
}

void ParallelScanner::Finish() {
  if (!pending_.empty() || chainOpen_) Submit(pending_.size(), true);
  while (!inFlight_.empty()) ReplayFront();
}

void ParallelScanner::CutSegments() {
  while (pending_.size() >= sizes_.least) {
    if (const std::size_t cut = QuietCut(); cut != 0) {
      Submit(cut, true);
      continue;
    }
    if (pending_.size() >= sizes_.most) Submit(pending_.size(), false);
    return;
  }
}

// Where to cut pending_: the first quiet point (on the disk's sector grid)
// from `least` bytes on; 0 for none yet.
std::size_t ParallelScanner::QuietCut() {
  const std::uint64_t from = pendingOffset_ + std::max(searched_, sizes_.least);
  std::uint64_t sector = (from + kSectorBytes - 1) / kSectorBytes * kSectorBytes;
  const std::uint64_t end = pendingOffset_ + pending_.size();
  for (; sector + kSectorBytes <= end; sector += kSectorBytes) {
    const std::size_t at = static_cast<std::size_t>(sector - pendingOffset_);
    if (const std::size_t point = QuietPoint(pending_.data() + at); point != 0) return at + point;
  }
  searched_ = static_cast<std::size_t>(sector - pendingOffset_);
  return 0;
}

std::shared_ptr<ScanSegment> ParallelScanner::SpareSegment() {
  if (spare_.empty()) return std::make_shared<ScanSegment>();
  std::shared_ptr<ScanSegment> segment = std::move(spare_.back());
  spare_.pop_back();
  segment->runs.Clear();
  segment->scanned = false;
  return segment;
}

// The first `length` pending bytes go to a lane as one segment.
void ParallelScanner::Submit(std::size_t length, bool endsRuns) {
  std::shared_ptr<ScanSegment> segment = SpareSegment();
  segment->offset = pendingOffset_;
  segment->endsRuns = endsRuns;
  // The segment takes pending_'s memory; the rest moves to the spare's.
  std::swap(segment->bytes, pending_);
  pending_.assign(segment->bytes.begin() + static_cast<std::ptrdiff_t>(length), segment->bytes.end());
  segment->bytes.resize(length);
  pendingOffset_ += length;
  searched_ = 0;
  if (!chainOpen_) lane_ = (lane_ + 1) % lanes_.size();
  chainOpen_ = !endsRuns;
  while (inFlight_.size() >= mostInFlight_) ReplayFront();
  inFlight_.push_back(segment);
  lanes_[lane_]->Submit(std::move(segment));
}

void ParallelScanner::ReplayFront() {
  const std::shared_ptr<ScanSegment> front = inFlight_.front();
  {
    std::unique_lock lock(mutex_);
    scanned_.wait(lock, [&] { return front->scanned; });
  }
  inFlight_.pop_front();
  front->runs.ReplayInto(sink_);
  spare_.push_back(front);
}

void ParallelScanner::ReplayScanned() {
  while (!inFlight_.empty()) {
    {
      std::lock_guard lock(mutex_);
      if (!inFlight_.front()->scanned) return;
    }
    ReplayFront();
  }
}

}  // namespace orlamo::thorough
