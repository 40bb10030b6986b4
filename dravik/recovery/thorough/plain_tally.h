#pragma once
// The keep counters' work over a stretch of plain bytes (TAB, 20-7E), at
// most a head long: the white space and letters counted, the non-space
// symbols gathered and the structure test run over them. Two ways that
// give the same tally: portable, and with AVX-512's byte compression where
// the processor has it.

#include <cstddef>
#include <cstdint>

namespace orlamo::thorough {

constexpr std::size_t kMostPlainTallied = 4096;

// Tables, counters and character-set listings repeat a symbol two back
// or count upwards; prose seldom does.
inline bool IsStructured(std::uint32_t symbol, std::uint32_t previous1, std::uint32_t previous2) {
  return symbol == previous2 || symbol == previous1 + 1 || symbol == previous2 + 1;
}

struct PlainTally {
  std::uint32_t whiteSpace = 0;
  std::uint32_t letters = 0;
  std::uint32_t nonSpace = 0;
  std::uint32_t structure = 0;
  // The two non-space symbols before the stretch, and after it the last
  // two; ~0 for none.
  std::uint32_t previous1 = ~0u;
  std::uint32_t previous2 = ~0u;

  bool operator==(const PlainTally &) const = default;
};

// Adds `length` (at most kMostPlainTallied) plain bytes to `tally`.
void TallyPlain(const std::uint8_t *bytes, std::size_t length, PlainTally &tally);

void TallyPlainPortable(const std::uint8_t *bytes, std::size_t length, PlainTally &tally);
// Only where PlainCompressSupported().
void TallyPlainCompress(const std::uint8_t *bytes, std::size_t length, PlainTally &tally);
bool PlainCompressSupported();

}  // namespace orlamo::thorough
