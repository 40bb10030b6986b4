#pragma once
// The 16-bit candidates: maximal stretches of at least 20 text units in
// each byte order and at each byte parity, and which of them win where
// they overlap. A candidate's score is taken over its first 4096 units, so
// every decision is known a bounded distance after the candidate's start.

#include <cstdint>
#include <deque>
#include <optional>

#include "dravik/recovery/thorough/byte_classes.h"
#include "dravik/recovery/thorough/keep_counters.h"
#include "dravik/recovery/thorough/text_conversion.h"
#include "dravik/recovery/thorough/unit_masks.h"

namespace orlamo::thorough {

constexpr std::uint32_t kMinimumUnits = 20;
// A candidate competes with those that overlap it and start within this
// many bytes after it: two head lengths.
constexpr std::uint64_t kRivalReach = 8192;
// Bytes to examine past a candidate's start before deciding it: every
// rival is then known and scored.
constexpr std::uint64_t kDecideDelay = 20000;

class WideCandidates {
 public:
  static constexpr std::uint64_t kOpen = ~std::uint64_t{0};

  struct Candidate {
    std::uint64_t start = 0;
    std::uint64_t end = kOpen;  // exclusive; kOpen while it goes on
    bool bigEndian = false;
    bool odd = false;
    std::uint32_t units = 0;
    std::uint32_t spaces = 0;   // U+0020 among the head's units
    std::uint32_t letters = 0;  // ASCII and Latin-1 letters among them
    int verdict = -1;           // -1 undecided, 0 loses, 1 wins
    double Score() const;
  };

  struct Owned {
    std::uint64_t entry;  // first byte of a unit the candidate owns
    std::uint64_t id;
  };

  // The unit of each byte order that starts at `offset` with bytes b0, b1.
  void Step(std::uint64_t offset, std::uint8_t b0, std::uint8_t b1);
  // Step for the 64 units that start at `offset` and on, `bytes` holding
  // their 65 bytes and `masks` their masks: the same as 64 calls of Step.
  void Step64(std::uint64_t offset, const std::uint8_t *bytes, const UnitMasks &masks);
  // True when a stretch at this parity is open: Step must see every unit.
  bool Active(std::uint64_t offset) const { return streams_[offset & 1].active || streams_[2 + (offset & 1)].active; }
  bool AnyActive() const { return streams_[0].active || streams_[1].active || streams_[2].active || streams_[3].active; }
  // Ends every open stretch after its last unit.
  void CloseAll();
  void Clear();

  // The first unit at or after `from` owned by a winning candidate: the one
  // that starts first among those that hold it. Only candidates that start
  // before `decidable` are looked at; they must be decidable.
  std::optional<Owned> NextOwned(std::uint64_t from, std::uint64_t decidable);
  const Candidate &At(std::uint64_t id) const { return candidates_[static_cast<std::size_t>(id - firstId_)]; }
  // One past the last candidate's id.
  std::uint64_t EndId() const { return firstId_ + candidates_.size(); }
  // Decides, in order, every candidate that starts before `decidable`.
  void DecideBefore(std::uint64_t decidable);
  // Forgets decided candidates that ended well before `offset`.
  void DropBefore(std::uint64_t offset);

 private:
  struct Stream {
    bool active = false;
    std::uint64_t start = 0;
    std::uint32_t units = 0;
    std::uint32_t spaces = 0;
    std::uint32_t letters = 0;
    std::int64_t id = -1;  // its candidate once it has 20 units
  };

  void Extend(Stream &s, std::uint64_t offset, std::uint16_t unit, bool bigEndian);
  unsigned NextEvent(std::size_t stream, std::uint64_t mine, const UnitMasks &masks) const;
  // A stream that just reached 20 units or its head's end.
  void Milestone(Stream &s, bool bigEndian);
  void Close(Stream &s);
  void Publish(const Stream &s);
  bool Wins(std::uint64_t id);
  // Moves `cursor` past the candidates that ended by `offset`.
  void SkipEnded(std::size_t &cursor, std::uint64_t offset) const;
  Candidate &Mutable(std::uint64_t id) { return candidates_[static_cast<std::size_t>(id - firstId_)]; }

  Stream streams_[4];  // little-endian even, odd; big-endian even, odd
  std::deque<Candidate> candidates_;  // in order of their start
  std::uint64_t firstId_ = 0;
  std::size_t decided_ = 0;  // candidates at the front that have a verdict
  // Candidates before these ended before the one decided last started, or
  // before the place NextOwned was last asked about: both only move on,
  // so none of those can matter again.
  std::size_t overForWins_ = 0;
  std::size_t overForOwned_ = 0;
};

// Inline: Step is called for every unit of 16-bit text and the bytes near it.
inline void WideCandidates::Step(std::uint64_t offset, std::uint8_t b0, std::uint8_t b1) {
  const std::size_t parity = offset & 1;
  const auto little = static_cast<std::uint16_t>(b0 | (b1 << 8));
  const auto big = static_cast<std::uint16_t>((b0 << 8) | b1);
  Stream &le = streams_[parity];
  Stream &be = streams_[2 + parity];
  if (IsText16(little)) {
    Extend(le, offset, little, false);
  } else if (le.active) {
    Close(le);
  }
  if (IsText16(big)) {
    Extend(be, offset, big, true);
  } else if (be.active) {
    Close(be);
  }
}

inline void WideCandidates::Extend(Stream &s, std::uint64_t offset, std::uint16_t unit, bool bigEndian) {
  if (!s.active) s = Stream{true, offset, 0, 0, 0, -1};
  ++s.units;
  if (s.units <= kHeadCharacters) {
    s.spaces += unit == 0x20 ? 1 : 0;
    s.letters += IsLatinLetter(unit) ? 1 : 0;
  }
  if (s.units == kMinimumUnits || s.units == kHeadCharacters) Milestone(s, bigEndian);
}

}  // namespace orlamo::thorough
