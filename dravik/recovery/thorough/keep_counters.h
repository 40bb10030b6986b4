#pragma once
// The counters of the keep tests over the head of a run (its first 4096
// characters) and the verdict drawn from them.

#include <cstddef>
#include <cstdint>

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
  std::uint32_t whiteSpace_ = 0;
  std::uint32_t foreign_ = 0;
  std::uint32_t letters_ = 0;
  std::uint32_t nonSpace_ = 0;
  std::uint32_t structure_ = 0;
  // The two non-space symbols before the current one; ~0 for none.
  std::uint32_t previous1_ = ~0u;
  std::uint32_t previous2_ = ~0u;
};

inline void KeepCounters::Add(std::uint32_t symbol, CharacterTraits traits) {
  if (HeadFull()) return;
  ++characters_;
  if (traits.foreign) ++foreign_;
  if (symbol == ' ' || symbol == '\t' || symbol == '\n' || symbol == '\r') {
    ++whiteSpace_;
    return;
  }
  ++nonSpace_;
  if (traits.letter) ++letters_;
  // Tables, counters and character-set listings repeat a symbol two back
  // or count upwards; prose seldom does.
  if (symbol == previous2_ || symbol == previous1_ + 1 || symbol == previous2_ + 1) ++structure_;
  previous2_ = previous1_;
  previous1_ = symbol;
}

}  // namespace orlamo::thorough
