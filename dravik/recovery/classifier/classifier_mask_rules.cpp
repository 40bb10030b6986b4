#include "dravik/recovery/classifier/classifier_mask_rules.h"

#include <array>
#include <bit>

#include "dravik/recovery/classifier/classifier_bytes.h"

namespace orlamo::classifier {

namespace {

constexpr int kTriplesBeforeQuads = 11;

constexpr std::array<bool, 256> MakeBridgeTable() {
  std::array<bool, 256> table{};
  for (std::uint8_t b : kWordRunBridgeBytes) table[b] = true;
  return table;
}
constexpr std::array<bool, 256> kIsBridge = MakeBridgeTable();

// Position of the n-th set bit (1-based); the set must hold at least n bits.
int NthSet(const Bits512 &bits, int n) {
  for (int j = 0; j < Bits512::kWords; ++j) {
    std::uint64_t w = bits.Word(j);
    const int inWord = PopCount(w);
    if (n > inWord) {
      n -= inWord;
      continue;
    }
    for (int k = 1; k < n; ++k) w &= w - 1;
    return j * 64 + std::countr_zero(w);
  }
  return Bits512::kBits;
}

Bits512 NotPrintable(const ByteMasks &m) { return ~m.printable; }

// The rule walks the sector once; a triple moves it one byte on, a run of
// four NULs (counted only after the eleventh triple) four bytes. After that
// triple every NUL run is entered at its first byte, so a run of r NULs
// counts r / 4 times, and when r is a multiple of four the walk jumps over
// its last NUL, losing a triple that starts there. A run that reaches the
// end of the sector continues into the zero look-ahead.
int CountWideChars(const ByteMasks &m, const Bits512 &triples, int total) {
  if (total < kTriplesBeforeQuads) return total;

  const int eleventh = NthSet(triples, kTriplesBeforeQuads);
  const Bits512 quadStarts = m.nul & m.nul.Next(1, true) & m.nul.Next(2, true) & m.nul.Next(3, true);
  const Bits512 longRunStarts = quadStarts & ~m.nul.Previous(false);
  const Bits512 nonNul = ~m.nul;
  int count = total;
  for (int s = longRunStarts.FirstFrom(eleventh + 1); s < Bits512::kBits; s = longRunStarts.FirstFrom(s + 1)) {
    const int end = nonNul.FirstFrom(s);
    if (end == Bits512::kBits) {
      count += (Bits512::kBits - s + 3) / 4;
      break;
    }
    const int run = end - s;
    count += run / 4;
    if (run % 4 == 0 && triples.Test(end - 1)) --count;
  }
  return count;
}

}  // namespace

bool HasCrLf(const ByteMasks &m) {
  for (int j = 0; j < Bits512::kWords; ++j) {
    const std::uint64_t pairs = m.cr.Word(j) & m.lf.NextWord(j, 1, false);
    const std::uint64_t eof = m.eof.Word(j);
    if (eof != 0) return (pairs & ((eof & (~eof + 1)) - 1)) != 0;
    if (pairs != 0) return true;
  }
  return false;
}

// Every mark sits on a CR or VT byte or on a dot just before a CR, and those
// bytes are rare, so they are visited one by one. A dot position and the CR
// after it are different positions and count separately.
bool HasWordMarks(const ByteMasks &m, const std::uint8_t *work, int wanted) {
  int count = 0;
  for (int j = 0; j < Bits512::kWords && count < wanted; ++j) {
    for (std::uint64_t marks = m.cr.Word(j) | m.vt.Word(j); marks != 0 && count < wanted; marks &= marks - 1) {
      const int i = j * 64 + std::countr_zero(marks);
      const std::uint8_t next = i + 1 < kSectorSize ? work[i + 1] : kNul;
      const bool framed = i > 0 && IsPrintable(work[i - 1]) && IsPrintable(next);
      if (framed) ++count;
      else if (work[i] == kCr && (next == kSpace || next == kCr)) ++count;
      if (work[i] == kCr && i > 0 && work[i - 1] == kDot) ++count;
    }
  }
  return count >= wanted;
}

bool HasWideChars(const ByteMasks &m, int wanted) {
  // Each triple starts on a NUL of its own and the runs of four add at most
  // a quarter of the NULs and one, so a sector with few NULs needs no count:
  // most sectors of a disk.
  if (m.nulCount + m.nulCount / 4 + 1 < wanted) return false;
  const Bits512 triples = m.nul & m.printable.Next(1, false) & m.nul.Next(2, true);
  const int total = triples.Count();
  // A run of four that the walk counts adds at least the one triple it may
  // lose, so the count never falls below the triples: 16-bit text stops here.
  if (total >= wanted) return true;
  return CountWideChars(m, triples, total) >= wanted;
}

int MeasureTextRun(const ByteMasks &m) {
  if (m.eof.Test(0)) return 0;
  const int end = m.eof.FirstFrom(1);
  const Bits512 nulAfterLf = m.nul & m.lf.Previous(false);
  const Bits512 notPrintable = NotPrintable(m);
  const Bits512 binaryPair = notPrintable & notPrintable.Next(1, true) & ~m.cr & ~m.lf;
  const int stop = (nulAfterLf | binaryPair).First();
  if (stop < end) return nulAfterLf.Test(stop) ? stop : 0;
  return (~m.nul).CountBelow(end) > 0 ? end : 0;
}

int MeasureWordRun(const ByteMasks &m, const std::uint8_t *work) {
  Bits512 crRun = m.cr;
  for (int k = 1; k < kCrRunEnd; ++k) crRun = crRun & m.cr.Next(k, false);
  Bits512 crField = Bits512::None();
  for (int i = m.cr.First(); i < Bits512::kBits; i = m.cr.FirstFrom(i + 1)) {
    if (i + 1 < kSectorSize && work[i + 1] == kFieldMark) crField.Set(i);
  }
  const Bits512 ends = (m.nul & m.nul.Next(1, true)) | crField | crRun;
  const Bits512 gaps = ~(m.printable | m.printable.Next(1, false) | m.printable.Next(2, false));
  const Bits512 candidates = ends | gaps;
  for (int i = candidates.First(); i < Bits512::kBits; i = candidates.FirstFrom(i + 1)) {
    if (ends.Test(i)) return i;
    if (!kIsBridge[work[i]]) return 0;
  }
  return Bits512::kBits;
}

bool MayBeWideText(const ByteMasks &m) {
  if (m.nul.IsAll()) return false;
  const Bits512 &p = m.printable;
  return !(p & p.Next(1, false) & p.Next(2, false) & p.Next(3, false)).Any();
}

int MeasureGenericRun(const ByteMasks &m) {
  const Bits512 &p = m.printable;
  // Most sectors that get this far are binary and stop in their first word.
  for (int j = 0; j < Bits512::kWords; ++j) {
    const std::uint64_t next = p.NextWord(j, 1, false);
    const std::uint64_t nul = m.nul.Word(j);
    const std::uint64_t nulEnds = nul & (m.nul.NextWord(j, 1, true) | (next & p.PreviousWord(j, false)));
    const std::uint64_t dense = ~p.Word(j) & ~next & ~p.NextWord(j, 2, false);
    const std::uint64_t stops = nulEnds | dense;
    if (stops == 0) continue;
    const int bit = std::countr_zero(stops);
    // The kept run stops one byte before the NUL that ends it.
    return (nulEnds >> bit) & 1 ? j * 64 + bit - 1 : 0;
  }
  return Bits512::kBits;
}

}  // namespace orlamo::classifier
