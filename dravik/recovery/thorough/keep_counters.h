#pragma once
// The counters of the keep tests over the head of a run (its first 4096
// characters) and the verdict drawn from them.

#include <cstddef>
#include <cstdint>

#include "dravik/recovery/thorough/plain_tally.h"

namespace orlamo::thorough {

constexpr std::uint32_t kHeadCharacters = 4096;
constexpr std::uint32_t kMinimumCharacters = 20;

struct CharacterTraits {
  bool foreign = false;  // an 8-bit byte that is neither UTF-8 nor a Windows-1252 letter
  bool letter = false;   // ASCII, Windows-1252 or UTF-8 letter
};

class KeepCounters {
 public:
  // One character of the run; only the head's characters count. Inline:
  // it is called for every character of every run.
  void Add(std::uint32_t symbol, CharacterTraits traits);
  // Plain bytes (see plain_stretch.h), each a character, the same as Add on
  // each in turn; stops when the head is full. Returns how many it took.
  std::size_t AddPlain(const std::uint8_t *bytes, std::size_t length);
  bool HeadFull() const { return characters_ >= kHeadCharacters; }
  std::uint32_t Characters() const { return characters_; }

  // 8-bit runs also need 16 seed bytes in a row somewhere in their head.
  bool KeepsText8(bool seedRowFound) const;
  bool KeepsText16() const;

  bool operator==(const KeepCounters &) const = default;

 private:
  bool PassesCommonTests() const;

  std::uint32_t characters_ = 0;
  std::uint32_t foreign_ = 0;
  // White space, letters, non-space symbols, structure and the two
  // non-space symbols before the current one.
  PlainTally tally_;
};

inline void KeepCounters::Add(std::uint32_t symbol, CharacterTraits traits) {
  if (HeadFull()) return;
  ++characters_;
  if (traits.foreign) ++foreign_;
  if (symbol == ' ' || symbol == '\t' || symbol == '\n' || symbol == '\r') {
    ++tally_.whiteSpace;
    return;
  }
  ++tally_.nonSpace;
  if (traits.letter) ++tally_.letters;
  if (IsStructured(symbol, tally_.previous1, tally_.previous2)) ++tally_.structure;
  tally_.previous2 = tally_.previous1;
  tally_.previous1 = symbol;
}

}  // namespace orlamo::thorough
