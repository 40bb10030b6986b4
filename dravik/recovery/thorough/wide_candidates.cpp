#include "dravik/recovery/thorough/wide_candidates.h"

#include <algorithm>
#include <bit>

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

// Where Step would do more than count a unit: a stream opens for a row
// that may reach 20 units, closes, or reaches 20 units or its head's end.
// Between two such places the open streams take their units in bulk; at
// each, Step itself runs. A row that ends within the block short of 20
// units is passed over: Step would open and close it and leave nothing.
void WideCandidates::Step64(std::uint64_t offset, const std::uint8_t *bytes, const UnitMasks &masks) {
  const std::uint64_t evenOffsets = (offset & 1) ? 0xAAAAAAAAAAAAAAAAull : 0x5555555555555555ull;
  // The positions of each stream's units: streams 0 and 2 at even offsets.
  const std::uint64_t positions[2] = {evenOffsets, ~evenOffsets};
  unsigned j = 0;
  while (j < 64) {
    const std::uint64_t from = ~std::uint64_t{0} << j;
    unsigned next = 64;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint64_t mine = positions[k & 1] & from;
      next = std::min(next, NextEvent(k, mine, masks));
    }
    const std::uint64_t before = next == 64 ? from : from & ((std::uint64_t{1} << next) - 1);
    for (std::size_t k = 0; k < 4; ++k) {
      Stream &s = streams_[k];
      if (!s.active) continue;
      const std::uint64_t units = positions[k & 1] & before;
      if (s.units < kHeadCharacters) {
        s.spaces += static_cast<std::uint32_t>(std::popcount(units & masks.space[k >> 1]));
        s.letters += static_cast<std::uint32_t>(std::popcount(units & masks.letter[k >> 1]));
      }
      s.units += static_cast<std::uint32_t>(std::popcount(units));
    }
    if (next == 64) return;
    Step(offset + next, bytes[next], bytes[next + 1]);
    j = next + 1;
  }
}

// The first of `mine`, the stream's own positions from here on, where
// stream `k` has an event; 64 for none.
unsigned WideCandidates::NextEvent(std::size_t k, std::uint64_t mine, const UnitMasks &masks) const {
  const Stream &s = streams_[k];
  const std::uint64_t text = mine & masks.text[k >> 1];
  const std::uint64_t breaks = mine & ~text;
  if (!s.active) {
    for (std::uint64_t rows = text; rows != 0;) {
      const auto start = static_cast<unsigned>(std::countr_zero(rows));
      const std::uint64_t end = breaks & (~std::uint64_t{0} << start);
      if (end == 0) return start;
      const auto stop = static_cast<unsigned>(std::countr_zero(end));
      // The units lie two bytes apart.
      if ((stop - start) / 2 >= kMinimumUnits) return start;
      rows &= ~std::uint64_t{0} << stop;
    }
    return 64;
  }
  const unsigned close = breaks == 0 ? 64 : static_cast<unsigned>(std::countr_zero(breaks));
  const std::uint32_t milestone = s.units < kMinimumUnits ? kMinimumUnits : kHeadCharacters;
  if (mine == 0 || s.units >= milestone) return close;
  const std::uint64_t at = std::countr_zero(mine) + 2 * std::uint64_t{milestone - s.units - 1};
  return at < close ? static_cast<unsigned>(at) : close;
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
  overForWins_ = overForOwned_ = 0;
}

bool WideCandidates::Wins(std::uint64_t id) {
  Candidate &c = Mutable(id);
  if (c.verdict >= 0) return c.verdict == 1;
  bool wins = true;
  SkipEnded(overForWins_, c.start);
  for (std::size_t i = overForWins_; i < candidates_.size(); ++i) {
    const Candidate &d = candidates_[i];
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
  SkipEnded(overForOwned_, from);
  for (std::size_t i = overForOwned_; i < candidates_.size(); ++i) {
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

void WideCandidates::SkipEnded(std::size_t &cursor, std::uint64_t offset) const {
  while (cursor < candidates_.size() && candidates_[cursor].end != kOpen && candidates_[cursor].end <= offset) ++cursor;
}

void WideCandidates::DropBefore(std::uint64_t offset) {
  // The streams point at candidates by id, so only whole ones leave the front.
  while (!candidates_.empty() && candidates_.front().end != kOpen && candidates_.front().end <= offset &&
         candidates_.front().start + kRivalReach + kDecideDelay < offset) {
    if (candidates_.front().verdict < 0) break;
    candidates_.pop_front();
    ++firstId_;
    --decided_;
    overForWins_ -= overForWins_ > 0 ? 1 : 0;
    overForOwned_ -= overForOwned_ > 0 ? 1 : 0;
  }
}

}  // namespace orlamo::thorough
