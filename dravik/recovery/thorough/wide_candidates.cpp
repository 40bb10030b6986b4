#include "dravik/recovery/thorough/wide_candidates.h"

#include <algorithm>

#include "dravik/recovery/thorough/byte_classes.h"
#include "dravik/recovery/thorough/keep_counters.h"
#include "dravik/recovery/thorough/text_conversion.h"

namespace orlamo::thorough {
namespace {

// Higher score first; on a tie the even offset, then little-endian.
bool Beats(const WideCandidates::Candidate &c, const WideCandidates::Candidate &d) {
  const double sc = c.Score();
  const double sd = d.Score();
  if (sc != sd) return sc > sd;
  if (c.odd != d.odd) return !c.odd;
  return !c.bigEndian && d.bigEndian;
}

bool Overlap(const WideCandidates::Candidate &c, const WideCandidates::Candidate &d) {
  return c.start < d.end && d.start < c.end;
}

}  // namespace

double WideCandidates::Candidate::Score() const {
  const double score = 2.0 * spaces + letters;
  // Text read one byte off its true start scores almost as well as the
  // true reading; the penalty makes the even offset win.
  return odd ? score * 0.98 - 2 : score;
}

void WideCandidates::Milestone(Stream &s, bool bigEndian) {
  if (s.units == kMinimumUnits) {
    Candidate c;
    c.start = s.start;
    c.bigEndian = bigEndian;
    c.odd = (s.start & 1) != 0;
    candidates_.push_back(c);
    s.id = static_cast<std::int64_t>(firstId_ + candidates_.size() - 1);
  }
  // The counts reach the candidate once its head is whole or it ends: a
  // candidate is decided only kDecideDelay bytes after its start, and by
  // then it and every rival it meets are past their head or closed.
  if (s.units == kHeadCharacters) Publish(s);
}

void WideCandidates::Publish(const Stream &s) {
  if (s.id < 0) return;
  Candidate &c = Mutable(static_cast<std::uint64_t>(s.id));
  c.units = std::min(s.units, kHeadCharacters);
  c.spaces = s.spaces;
  c.letters = s.letters;
}

void WideCandidates::Close(Stream &s) {
  if (s.id >= 0) {
    if (s.units < kHeadCharacters) Publish(s);
    Mutable(static_cast<std::uint64_t>(s.id)).end = s.start + 2 * std::uint64_t{s.units};
  }
  s.active = false;
  s.id = -1;
}

void WideCandidates::CloseAll() {
  for (Stream &s : streams_)
    if (s.active) Close(s);
}

void WideCandidates::Clear() {
  for (Stream &s : streams_) s = Stream{};
  firstId_ += candidates_.size();
  candidates_.clear();
  decided_ = 0;
}

bool WideCandidates::Wins(std::uint64_t id) {
  Candidate &c = Mutable(id);
  if (c.verdict >= 0) return c.verdict == 1;
  bool wins = true;
  for (const Candidate &d : candidates_) {
    if (d.start >= c.start + kRivalReach) break;
    if (&d == &c || !Overlap(c, d)) continue;
    if (!Beats(c, d)) {
      wins = false;
      break;
    }
  }
  c.verdict = wins ? 1 : 0;
  return wins;
}

void WideCandidates::DecideBefore(std::uint64_t decidable) {
  while (decided_ < candidates_.size() && candidates_[decided_].start < decidable) {
    Wins(firstId_ + decided_);
    ++decided_;
  }
}

std::optional<WideCandidates::Owned> WideCandidates::NextOwned(std::uint64_t from, std::uint64_t decidable) {
  DecideBefore(decidable);
  std::optional<Owned> best;
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const Candidate &c = candidates_[i];
    if (c.start >= decidable) break;
    if (best && c.start > best->entry) break;
    if (c.end != kOpen && c.end <= from) continue;
    if (c.verdict != 1) continue;
    // Units lie at the candidate's parity.
    const std::uint64_t entry = from <= c.start ? c.start : from + ((from - c.start) & 1);
    if (c.end != kOpen && entry + 2 > c.end) continue;
    if (!best || entry < best->entry) best = Owned{entry, firstId_ + i};
  }
  return best;
}

void WideCandidates::DropBefore(std::uint64_t offset) {
  // The streams point at candidates by id, so only whole ones leave the front.
  while (!candidates_.empty() && candidates_.front().end != kOpen && candidates_.front().end <= offset &&
         candidates_.front().start + kRivalReach + kDecideDelay < offset) {
    if (candidates_.front().verdict < 0) break;
    candidates_.pop_front();
    ++firstId_;
    --decided_;
  }
}

}  // namespace orlamo::thorough
