#include "dravik/recovery/thorough/thorough_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "dravik/recovery/thorough/byte_classes.h"
#include "dravik/recovery/thorough/class_lookup.h"
#include "dravik/recovery/thorough/hopeless_pieces.h"
#include "dravik/recovery/thorough/plain_stretch.h"
#include "dravik/recovery/thorough/text8_marks.h"
#include "dravik/recovery/thorough/unit_rows.h"
#include "dravik/recovery/thorough/utf8_leads.h"
#include "dravik/recovery/thorough/word_load.h"

namespace orlamo::thorough {
namespace {

// A byte is settled (its run known) once the units this far past it have
// been examined: its candidates are decided and a 16-bit run starting
// there has its head in view.
constexpr std::uint64_t kSettleDelay = kDecideDelay + 2 * std::uint64_t{kHeadCharacters} + 1024;
// Settled bytes are dropped from the window's front in steps of this size;
// a few stay for the rules that look back.
constexpr std::size_t kCompactStep = 64 * 1024;
constexpr std::size_t kLookBehind = 8;
constexpr std::size_t kUtf8Lookahead = 3;

constexpr std::uint64_t kSnapBytes = 32;
// Plain 16-bit units handed to the run in one call, at most.
constexpr std::size_t kPlainUnitsAtOnce = 512;

constexpr std::uint8_t kInUtf8Sequence(std::uint8_t c) {
  return static_cast<std::uint8_t>((c & ~kForeign) | kU8 | kOk | kT8);
}

}  // namespace

void ThoroughScanner::Feed(std::uint64_t offset, const std::uint8_t *bytes, std::size_t length) {
  if (length == 0) return;
  if (started_ && offset != next_) Finish();
  if (!started_) {
    started_ = true;
    base_ = offset;
  }
  next_ = offset + length;
  while (length > 0) {
    // Sectors lie on the disk's 512-byte grid.
    const std::uint64_t at = next_ - length;
    const std::size_t room = kSectorBytes - static_cast<std::size_t>(at % kSectorBytes);
    const std::size_t take = std::min(room, length);
    std::memcpy(sector_ + sectorFill_, bytes, take);
    sectorFill_ += take;
    bytes += take;
    length -= take;
    if (take == room) TakeSector();
  }
  Advance(false);
}

void ThoroughScanner::TakeSector() {
  const std::size_t at = raw_.size();
  raw_.resize(at + sectorFill_);
  if (sectorFill_ == kSectorBytes && IsStructureSector(sector_)) {
    std::memset(raw_.data() + at, 0, kSectorBytes);
  } else {
    std::memcpy(raw_.data() + at, sector_, sectorFill_);
  }
  sectorFill_ = 0;
}

void ThoroughScanner::Finish() {
  if (!started_) return;
  if (sectorFill_ > 0) TakeSector();
  Advance(true);
  Reset();
}

void ThoroughScanner::Reset() {
  raw_.clear();
  classes_.clear();
  classified_ = text8Done_ = utf8Until_ = unitsDone_ = settled_ = 0;
  candidates_.Clear();
  nextWide_.reset();
  nextWideValidBefore_ = 0;
  wide_ = WideState{};
  gapPending_ = false;
  started_ = false;
  sectorFill_ = 0;
}

void ThoroughScanner::Advance(bool final) {
  Classify(final);
  ExamineUnits(final);
  if (final) candidates_.CloseAll();
  const std::uint64_t examined = base_ + unitsDone_;
  const std::uint64_t limit = final ? base_ + raw_.size() : (examined > kSettleDelay ? examined - kSettleDelay : 0);
  candidates_.DecideBefore(final ? WideCandidates::kOpen : (examined > kDecideDelay ? examined - kDecideDelay : 0));
  Settle(limit, final);
  Compact();
}

void ThoroughScanner::Classify(bool final) {
  const std::size_t size = raw_.size();
  classes_.resize(size);
  std::uint8_t *classes = classes_.data();
  const std::size_t stop = final ? size : (size > kUtf8Lookahead ? size - kUtf8Lookahead : 0);
  if (stop > classified_) {
    ClassifyBytes(classified_, stop);
    classified_ = stop;
  }
  // A FOREIGN byte is text by its neighbours; T8 looks one byte ahead.
  const std::size_t end = final ? classified_ : (classified_ > 0 ? classified_ - 1 : 0);
  std::size_t k = text8Done_;
  for (; k < end && k < 2; ++k) {
    const std::uint8_t before2 = k >= 2 ? classes[k - 2] : 0;
    const std::uint8_t before1 = k >= 1 ? classes[k - 1] : 0;
    const std::uint8_t after1 = k + 1 < classified_ ? classes[k + 1] : 0;
    if (IsText8(before2, before1, classes[k], after1)) classes[k] |= kT8;
  }
  // The bulk of the bytes, whose follower is classified.
  const std::size_t inner = std::max(k, std::min(end, classified_ > 0 ? classified_ - 1 : 0));
  MarkText8(classes, k, inner);
  k = inner;
  for (; k < end; ++k) {
    const std::uint8_t after1 = k + 1 < classified_ ? classes[k + 1] : 0;
    if (IsText8(classes[k - 2], classes[k - 1], classes[k], after1)) classes[k] |= kT8;
  }
  text8Done_ = std::max(text8Done_, end);
}

// The classes of bytes [from, stop) from the table, then the UTF-8
// sequences over them. Bytes inside a well-formed sequence are 80-BF, so
// only a byte of C2 or above can begin one and no lead is ever found
// inside another's sequence: looking at those bytes alone, left to right,
// finds the same sequences as decoding every byte.
void ThoroughScanner::ClassifyBytes(std::size_t from, std::size_t stop) {
  const std::uint8_t *raw = raw_.data();
  std::uint8_t *classes = classes_.data();
  LookUpFirstClasses(raw + from, classes + from, stop - from);
  // The tail of a sequence begun before `from`.
  for (std::size_t i = from; i < std::min(utf8Until_, stop); ++i) classes[i] = kInUtf8Sequence(classes[i]);
  const std::size_t size = raw_.size();
  std::size_t at = from;
  for (; at + 64 <= stop && at + 65 <= size; at += 64) {
    for (std::uint64_t left = Utf8Leads64(raw + at); left != 0; left &= left - 1)
      MarkUtf8Sequence(at + static_cast<std::size_t>(std::countr_zero(left)), stop, size);
  }
  for (; at < stop; ++at)
    if (raw[at] >= 0xC2) MarkUtf8Sequence(at, stop, size);
}

// A sequence that starts at `i` marks its bytes up to `stop`; the rest
// are marked when they are classified.
void ThoroughScanner::MarkUtf8Sequence(std::size_t i, std::size_t stop, std::size_t size) {
  const int n = Utf8SequenceLength(raw_.data() + i, size - i);
  if (n == 0) return;
  utf8Until_ = i + static_cast<std::size_t>(n);
  for (std::size_t k = i; k < std::min(utf8Until_, stop); ++k) classes_[k] = kInUtf8Sequence(classes_[k]);
}

void ThoroughScanner::ExamineUnits(bool final) {
  const std::size_t size = raw_.size();
  // Locals: Step writes to members, which would make the compiler reload
  // the window's pointer and position for every byte.
  const std::uint8_t *raw = raw_.data();
  std::size_t u = unitsDone_;
  for (; u + 1 < size; ++u) {
    // With no stretch open, a unit that starts no row of 20 changes
    // nothing: its stretch would end before it became a candidate.
    if (!candidates_.AnyActive()) {
      const std::size_t row = NextPossibleRow(raw, u, size);
      // A little-endian row has its high bytes one byte on.
      u = row > u ? row - 1 : u;
      if (u + 1 >= size) break;
    }
    // Inside 16-bit text every unit steps an open stream: 64 at a time.
    if (u + 65 <= size && candidates_.AnyActive()) {
      candidates_.Step64(base_ + u, raw + u, UnitMasksOf64(raw + u));
      u += 63;
      continue;
    }
    const std::uint8_t b0 = raw[u];
    const std::uint8_t b1 = raw[u + 1];
    const std::uint64_t abs = base_ + u;
    if (!candidates_.Active(abs)) {
      // Most bytes of a disk start no unit in either order.
      if (!(kUnitHighBytes[b0] | kUnitHighBytes[b1])) continue;
      if (!IsText16(static_cast<std::uint16_t>(b0 | (b1 << 8))) && !IsText16(static_cast<std::uint16_t>((b0 << 8) | b1)))
        continue;
    }
    candidates_.Step(abs, b0, b1);
  }
  unitsDone_ = final ? size : u;
}

std::uint16_t ThoroughScanner::UnitAt(std::size_t j, bool bigEndian) const {
  return bigEndian ? static_cast<std::uint16_t>((raw_[j] << 8) | raw_[j + 1])
                   : static_cast<std::uint16_t>(raw_[j] | (raw_[j + 1] << 8));
}

void ThoroughScanner::Settle(std::uint64_t limit, bool final) {
  limit = std::min<std::uint64_t>(limit, base_ + text8Done_);
  const std::uint64_t decidable = final ? WideCandidates::kOpen : limit + kSettleDelay - kDecideDelay;
  while (base_ + settled_ < limit) {
    const std::uint64_t abs = base_ + settled_;
    if (wide_.active) {
      if (!SettleWide(abs, limit)) break;
      continue;
    }
    if (!nextWide_ || abs >= nextWideValidBefore_ || nextWide_->entry < abs) {
      nextWide_ = candidates_.NextOwned(abs, decidable);
      nextWideValidBefore_ = decidable;
    }
    if (nextWide_ && nextWide_->entry == abs) {
      EnterWide(abs, nextWide_->id);
      nextWide_.reset();
      continue;
    }
    // Up to the next owned unit, plain bytes.
    std::uint64_t stop = std::min(limit, nextWideValidBefore_);
    if (nextWide_) stop = std::min(stop, nextWide_->entry);
    if (stop <= abs) stop = abs + 1;
    SettlePlain(Index(abs), Index(stop));
    settled_ = Index(stop);
  }
  if (!final) return;
  if (wide_.active) LeaveWide(base_ + settled_);
  if (gapPending_) {
    piece_.End(gapAt_, raw_[Index(gapAt_)]);
    gapPending_ = false;
  }
  piece_.End(base_ + raw_.size(), 0);
}

// One unit of the owning candidate; false when its bytes are not yet in.
bool ThoroughScanner::SettleWide(std::uint64_t abs, std::uint64_t limit) {
  const WideCandidates::Candidate &c = candidates_.At(wide_.id);
  if (c.end != WideCandidates::kOpen && abs + 2 > c.end) {
    LeaveWide(abs);
    return true;
  }
  if (abs + 2 > limit) return false;
  const std::size_t j = Index(abs);
  const std::uint16_t unit = UnitAt(j, c.bigEndian);
  // A byte-order mark after a run's first unit begins another document.
  if (unit == 0xFEFF && abs != wide_.runStart) {
    const std::uint64_t id = wide_.id;
    LeaveWide(abs);
    EnterWide(abs, id);
  }
  if (wide_.kept) {
    const std::size_t plain = AddPlainUnits(abs, std::min(c.end, limit), c.bigEndian);
    if (plain > 0) {
      settled_ += 2 * plain;
      return true;
    }
    wideRun_.Add(unit);
  } else {
    SettleByte(j);
    SettleByte(j + 1);
  }
  settled_ += 2;
  return true;
}

// Plain units from `abs` on, as far as `stop`, in one call to the run;
// their number.
std::size_t ThoroughScanner::AddPlainUnits(std::uint64_t abs, std::uint64_t stop, bool bigEndian) {
  std::uint8_t lows[kPlainUnitsAtOnce];
  const std::size_t units = static_cast<std::size_t>(std::min<std::uint64_t>((stop - abs) / 2, kPlainUnitsAtOnce));
  const std::size_t plain = PlainUnitStretch(raw_.data() + Index(abs), units, bigEndian, lows);
  wideRun_.AddPlain(lows, plain);
  return plain;
}

void ThoroughScanner::EnterWide(std::uint64_t abs, std::uint64_t id) {
  const WideCandidates::Candidate &c = candidates_.At(id);
  // Its verdict from its head, so that a kept run's bytes never reach the
  // 8-bit pieces.
  // (The 16-bit test reads no letters: plain units may count theirs.)
  KeepCounters head;
  const std::uint64_t end = std::min(c.end, base_ + raw_.size());
  std::uint8_t lows[kPlainUnitsAtOnce];
  for (std::uint64_t at = abs; at + 2 <= end && !head.HeadFull();) {
    const std::size_t units = static_cast<std::size_t>(std::min<std::uint64_t>((end - at) / 2, kPlainUnitsAtOnce));
    const std::size_t plain = PlainUnitStretch(raw_.data() + Index(at), units, c.bigEndian, lows);
    if (plain > 0) {
      at += 2 * head.AddPlain(lows, plain);
      continue;
    }
    const std::uint16_t unit = UnitAt(Index(at), c.bigEndian);
    if (unit == 0xFEFF && at != abs) break;
    head.Add(unit, {});
    at += 2;
  }
  wide_ = WideState{true, id, head.KeepsText16(), abs};
  if (!wide_.kept) return;
  EndPiece(abs, Index(abs));
  wideRun_.Begin(abs, c.bigEndian);
}

void ThoroughScanner::LeaveWide(std::uint64_t end) {
  if (wide_.kept) wideRun_.End(end);
  wide_.active = false;
}

void ThoroughScanner::EndPiece(std::uint64_t abs, std::size_t j) {
  if (gapPending_) {
    piece_.End(gapAt_, raw_[Index(gapAt_)]);
    gapPending_ = false;
    return;
  }
  piece_.End(abs, j < raw_.size() ? raw_[j] : 0);
}

void ThoroughScanner::SettlePlain(std::size_t from, std::size_t to) {
  std::size_t j = from;
  while (j < to) {
    if (!piece_.Open()) {
      // Between pieces only a text byte matters; a piece that cannot pass
      // the keep tests is stepped over whole.
      constexpr std::uint64_t kT8Bits = 0x0101010101010101ull * kT8;
      while (j + 8 <= to && (LoadWord(classes_.data() + j) & kT8Bits) == 0) j += 8;
      while (j < to && !(classes_[j] & kT8)) ++j;
      if (j == to) break;
      j = SkipHopelessPieces(raw_.data(), classes_.data(), j, to);
      while (j < to && !(classes_[j] & kT8)) ++j;
      if (j == to) break;
      j = SkipHopelessPiece(j, to);
      if (j == to || !(classes_[j] & kT8)) continue;
      SettleByte(j);
      ++j;
      continue;
    }
    // Inside a piece, a stretch of plain bytes goes in at once.
    const std::size_t plain = PlainStretch(raw_.data() + j, to - j);
    if (plain == 0) {
      SettleByte(j);
      ++j;
      continue;
    }
    gapPending_ = false;
    piece_.AddPlain(base_ + j, raw_.data() + j, plain);
    j += plain;
  }
}

// Where the piece that would start at `j` ends (its first byte not in it),
// when that piece lies before `to` and holds no row of 16 seed bytes:
// nothing of it could be kept. Else `j`.
std::size_t ThoroughScanner::SkipHopelessPiece(std::size_t j, std::size_t to) const {
  constexpr std::uint32_t kSeedRow = 16;
  std::uint32_t row = 0;
  std::size_t k = j;
  while (k < to) {
    const std::uint8_t c = classes_[k];
    if (c & kT8) {
      row = IsSeed(c) ? row + 1 : 0;
      if (row >= kSeedRow) return j;
      ++k;
      continue;
    }
    if (raw_[k] == 0) return k;
    // A single non-NUL byte before another text byte joins the two.
    if (k + 1 >= to) return j;
    if (!(classes_[k + 1] & kT8)) return k;
    ++k;
  }
  return j;
}

bool ThoroughScanner::Utf8MarkAt(std::size_t j) const {
  return raw_[j] == 0xEF && j + 2 < raw_.size() && raw_[j + 1] == 0xBB && raw_[j + 2] == 0xBF;
}

void ThoroughScanner::SettleByte(std::size_t j) {
  const std::uint64_t abs = base_ + j;
  const std::uint8_t b = raw_[j];
  const std::uint8_t c = classes_[j];
  if (c & kT8) {
    if (piece_.Open() && Utf8MarkAt(j) && (c & kU8)) EndPiece(abs, j);
    // One stray byte between two stretches of text is dropped.
    gapPending_ = false;
    if (!piece_.Open()) {
      const std::uint8_t before = j > 0 ? raw_[j - 1] : 0;
      piece_.Begin(abs, abs % kSectorBytes >= kSectorBytes - kSnapBytes && before != 0);
    }
    piece_.Add(abs, b, c);
    return;
  }
  if (!piece_.Open()) return;
  if (gapPending_ || b == 0) {
    EndPiece(abs, j);
    return;
  }
  gapPending_ = true;
  gapAt_ = abs;
}

void ThoroughScanner::Compact() {
  if (settled_ < kCompactStep + kLookBehind) return;
  const std::size_t drop = settled_ - kLookBehind;
  raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(drop));
  classes_.erase(classes_.begin(), classes_.begin() + static_cast<std::ptrdiff_t>(drop));
  base_ += drop;
  classified_ -= drop;
  text8Done_ -= drop;
  utf8Until_ = utf8Until_ > drop ? utf8Until_ - drop : 0;
  unitsDone_ -= drop;
  settled_ -= drop;
  candidates_.DropBefore(base_);
}

}  // namespace orlamo::thorough
