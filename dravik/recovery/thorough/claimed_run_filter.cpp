/*
 * Drops a run whose bytes all lie inside one claimed range, and passes every other run on whole to
 * `next_`. Claims are kept merged, so that no two stored ranges touch. Each run is held back,
 * start and bytes, until either its end shows it is not covered, or it has held kHeldBytes. After
 * that it streams straight through and is kept even if a claim would cover it.
 */
#include "dravik/recovery/thorough/claimed_run_filter.h"

#include <algorithm>
#include <iterator>

namespace orlamo::thorough {

void ClaimedRunFilter::Claim(std::uint64_t from, std::uint64_t to) {
  if (to <= from) return;
  // Merged with every claim it touches, so that one lookup answers Covered.
  auto at = claims_.upper_bound(from);
  // A claim that touches `from` from the left is merged in, and the new range starts where it
  // starts.
  if (at != claims_.begin() && std::prev(at)->second >= from) {
    --at;
    from = at->first;
  }
  // For example, with claims {10→20, 30→40}, Claim(15, 30) absorbs both entries and leaves
  // {10→40}.
  while (at != claims_.end() && at->first <= to) {
    to = std::max(to, at->second);
    at = claims_.erase(at);
  }
  claims_[from] = to;
}

bool ClaimedRunFilter::Covered(std::uint64_t from, std::uint64_t to) const {
  // Since no two claims touch, only the last claim starting at or before `from` can cover the run.
  auto at = claims_.upper_bound(from);
  if (at == claims_.begin()) return false;
  --at;
  return at->first <= from && to <= at->second;
}

void ClaimedRunFilter::RunStarted(std::uint64_t offset, RunEncoding encoding) {
  // Runs come in disk order: claims that end before this one matter no more.
  while (!claims_.empty() && claims_.begin()->second <= offset) claims_.erase(claims_.begin());
  runOffset_ = offset;
  runEncoding_ = encoding;
  held_.clear();
  passing_ = false;
}

void ClaimedRunFilter::PassOn() {
  passing_ = true;
  next_.RunStarted(runOffset_, runEncoding_);
  if (!held_.empty()) next_.RunBytes(held_);
  held_.clear();
}

void ClaimedRunFilter::RunBytes(std::string_view bytes) {
  if (passing_) {
    next_.RunBytes(bytes);
    return;
  }
  held_.append(bytes);
  if (held_.size() >= kHeldBytes) PassOn();
}

void ClaimedRunFilter::RunEnded(const RunSummary &summary) {
  if (!passing_) {
    // This only happens for runs shorter than kHeldBytes; a longer run is passed on before its end
    // is seen.
    if (Covered(summary.offset, summary.end)) {
      ++leftOut_;
      held_.clear();
      return;
    }
    PassOn();
  }
  next_.RunEnded(summary);
  passing_ = false;
}

}  // namespace orlamo::thorough
