#include "dravik/recovery/classifier_edits.h"

#include <array>
#include <cstring>

#include "dravik/recovery/classifier_bytes.h"

namespace orlamo::classifier {

namespace {

constexpr std::array<std::uint8_t, 256> MakeKeepTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(1);
  for (std::uint8_t b : kWordControlBytes) table[b] = 0;
  return table;
}
constexpr std::array<std::uint8_t, 256> kKeep = MakeKeepTable();

// Past the compacted bytes the second pass peeks up to three positions on.
constexpr int kPeek = 3;

}  // namespace

int StripWordControls(std::uint8_t *work, const std::uint8_t *original) {
  // Every byte is stored and the cursor only moves for kept ones, which
  // avoids a hard-to-predict branch; the one slot the cursor ends on may
  // hold a dropped byte and is put back below.
  int kept = 0;
  for (int i = 0; i < kSectorSize; ++i) {
    const std::uint8_t b = work[i];
    work[kept] = b;
    kept += kKeep[b];
  }
  if (kept < kSectorSize) work[kept] = original[kept];
  return kept;
}

int CompactWideText(std::uint8_t *work, int n) {
  std::array<std::uint8_t, kSectorSize + kPeek + 1> text;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    text[static_cast<std::size_t>(k)] = work[i];
    k += work[i] != kNul ? 1 : 0;
  }
  // Zero bytes after the text read as non-printable.
  std::memset(text.data() + k, 0, kPeek + 1);
  std::memcpy(work, text.data(), static_cast<std::size_t>(k));

  const auto printable = [&](int p) { return IsPrintable(text[static_cast<std::size_t>(p)]); };
  int out = 0;
  int i = 0;
  while (i < k) {
    if (!printable(i) && !printable(i + 1) && !printable(i + 3)) {
      bool found = false;
      do {
        found = printable(i + 3);
        i += 3;
      } while (!found && i < k);
      if (!found) break;
    }
    work[out++] = text[static_cast<std::size_t>(i)];
    ++i;
  }
  return out;
}

}  // namespace orlamo::classifier
