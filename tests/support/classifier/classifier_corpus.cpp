#include "tests/support/classifier/classifier_corpus.h"

#include <algorithm>
#include <string_view>

namespace orlamo::classifier {

namespace {

// Plain modulo keeps the sequence the same on every standard library, which
// the distributions do not promise.
int Below(std::mt19937 &rng, int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }
bool Chance(std::mt19937 &rng, int percent) { return Below(rng, 100) < percent; }

constexpr std::string_view kWords[] = {"the", "recovered", "letter", "of", "March", "and", "disk", "sector",
                                       "report", "Quarterly", "figures,", "we", "expect", "to", "ship", "by",
                                       "Friday.", "Dear", "Sir", "(draft)", "invoice", "42", "yours", "truly"};

// Appends sentence text to `out` until it holds `limit` bytes; `lineEnd` is
// put between lines of random length.
void FillText(std::vector<std::uint8_t> &out, std::size_t limit, std::string_view lineEnd, std::mt19937 &rng) {
  int wordsOnLine = 0;
  const int lineWords = 4 + Below(rng, 12);
  while (out.size() < limit) {
    if (wordsOnLine == lineWords) {
      out.insert(out.end(), lineEnd.begin(), lineEnd.end());
      wordsOnLine = 0;
      continue;
    }
    if (wordsOnLine > 0) out.push_back(' ');
    const std::string_view word = kWords[Below(rng, std::size(kWords))];
    out.insert(out.end(), word.begin(), word.end());
    ++wordsOnLine;
  }
  out.resize(limit);
}

Sector ToSector(const std::vector<std::uint8_t> &bytes) {
  Sector s{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), s.size()), s.begin());
  return s;
}

// The last sector of a file is often only partly filled.
std::size_t TextLimit(std::mt19937 &rng) { return Chance(rng, 25) ? 40 + Below(rng, 440) : kSectorSize; }

Sector PlainText(std::mt19937 &rng) {
  std::vector<std::uint8_t> bytes;
  FillText(bytes, TextLimit(rng), "\r\n", rng);
  return ToSector(bytes);
}

Sector WordText(std::mt19937 &rng) {
  constexpr std::uint8_t kControls[] = {0x07, 0x0B, 0x13, 0x14, 0x15, 0x01, 0x09};
  std::vector<std::uint8_t> bytes;
  FillText(bytes, TextLimit(rng), "\r", rng);
  for (auto &b : bytes) {
    if (b == ' ' && Chance(rng, 4)) b = kControls[Below(rng, std::size(kControls))];
  }
  return ToSector(bytes);
}

Sector WideText(std::mt19937 &rng) {
  std::vector<std::uint8_t> narrow;
  FillText(narrow, TextLimit(rng) / 2, "\r\n", rng);
  std::vector<std::uint8_t> bytes;
  for (std::uint8_t b : narrow) {
    bytes.push_back(b);
    bytes.push_back(0);
  }
  return ToSector(bytes);
}

Sector Binary(std::mt19937 &rng) {
  Sector s;
  for (auto &b : s) b = static_cast<std::uint8_t>(rng());
  return s;
}

// Bytes the rules single out, with a few ordinary ones.
constexpr std::uint8_t kSoupBytes[] = {0x00, 0x00, 0x00, 0x0D, 0x0D, 0x0A, 0x1A, 0x0B, '.', ' ', ' ', 'a', 'b',
                                       'y',  '%',  0x01, 0x13, 0x14, 0x15, 0x16, 0x07, 0x80, 0x93, 0xFF, 0x7F, 0x1F};

Sector Soup(std::mt19937 &rng) {
  // A soup mostly of one or two bytes keeps the rules busy with long runs.
  const int palette = 2 + Below(rng, static_cast<int>(std::size(kSoupBytes)) - 1);
  const int printableShare = Below(rng, 101);
  Sector s;
  for (auto &b : s) {
    b = Chance(rng, printableShare) ? static_cast<std::uint8_t>('A' + Below(rng, 26))
                                    : kSoupBytes[Below(rng, palette)];
  }
  return s;
}

// t wide characters, then zero bytes; about eleven triples plus the NUL
// quads that follow reach 131 give or take a few.
Sector WideThreshold(std::mt19937 &rng) {
  Sector s{};
  const int characters = 8 + Below(rng, 40);
  int at = Below(rng, 4);
  for (int c = 0; c < characters && at + 1 < kSectorSize; ++c) {
    s[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(Chance(rng, 85) ? 'a' + Below(rng, 26) : 0x80);
    at += 2 + (Chance(rng, 20) ? Below(rng, 4) : 0);
  }
  for (int noise = Below(rng, 4); noise > 0; --noise) {
    s[static_cast<std::size_t>(Below(rng, kSectorSize))] = static_cast<std::uint8_t>(rng());
  }
  return s;
}

// A printable run of L bytes with about 30 % non-printable ones spread so
// that no three meet, ended by NUL NUL.
Sector RatioThreshold(std::mt19937 &rng) {
  Sector s{};
  const int length = 10 + Below(rng, 480);
  const int target = length * (27 + Below(rng, 7)) / 100;
  for (int i = 0; i < length; ++i) s[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + Below(rng, 26));
  for (int placed = 0, tries = 0; placed < target && tries < 4 * length; ++tries) {
    const int i = Below(rng, length);
    if (i > 0 && s[static_cast<std::size_t>(i - 1)] >= 0x80) continue;
    if (i + 1 < length && s[static_cast<std::size_t>(i + 1)] >= 0x80) continue;
    if (s[static_cast<std::size_t>(i)] >= 0x80) continue;
    s[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x80 + Below(rng, 0x80));
    ++placed;
  }
  if (Chance(rng, 30)) s[static_cast<std::size_t>(Below(rng, length))] = 0x0D;
  return s;
}

Sector Mutated(std::mt19937 &rng) {
  Sector s = MakeSector(kSectorKinds[static_cast<std::size_t>(Below(rng, 4))], rng);
  for (int edits = 1 + Below(rng, 6); edits > 0; --edits) {
    const int at = Below(rng, kSectorSize);
    const int run = 1 + Below(rng, 8);
    const std::uint8_t b = kSoupBytes[Below(rng, std::size(kSoupBytes))];
    for (int i = at; i < std::min(at + run, kSectorSize); ++i) s[static_cast<std::size_t>(i)] = b;
  }
  return s;
}

// Plain text with a few of the bytes that end or spoil a text run.
Sector TextNearBoundary(std::mt19937 &rng) {
  constexpr std::uint8_t kSpoilers[] = {0x1A, 0x00, 0x00, 0x0A, 0x0D, 0x80, 0x0B, '.'};
  Sector s = PlainText(rng);
  for (int edits = Below(rng, 4); edits > 0; --edits) {
    s[static_cast<std::size_t>(Below(rng, kSectorSize))] = kSpoilers[Below(rng, std::size(kSpoilers))];
  }
  return s;
}

}  // namespace

const char *SectorKindName(SectorKind kind) {
  switch (kind) {
    case SectorKind::kPlainText: return "plain-text";
    case SectorKind::kWordText: return "word-text";
    case SectorKind::kWideText: return "wide-text";
    case SectorKind::kBinary: return "binary";
    case SectorKind::kZero: return "zero";
  }
  return "unknown";
}

Sector MakeSector(SectorKind kind, std::mt19937 &rng) {
  switch (kind) {
    case SectorKind::kPlainText: return PlainText(rng);
    case SectorKind::kWordText: return WordText(rng);
    case SectorKind::kWideText: return WideText(rng);
    case SectorKind::kBinary: return Binary(rng);
    case SectorKind::kZero: return Sector{};
  }
  return Sector{};
}

std::vector<Sector> MakeMixedCorpus(int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Sector> corpus;
  corpus.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    corpus.push_back(MakeSector(kSectorKinds[static_cast<std::size_t>(i) % kSectorKinds.size()], rng));
  }
  for (int i = count - 1; i > 0; --i) std::swap(corpus[static_cast<std::size_t>(i)], corpus[static_cast<std::size_t>(Below(rng, i + 1))]);
  return corpus;
}

namespace {

Sector LfText(std::mt19937 &rng) {
  std::vector<std::uint8_t> bytes;
  FillText(bytes, TextLimit(rng), "\n", rng);
  return ToSector(bytes);
}

// Text with a few bytes of something else scattered through it.
Sector SpottedText(std::mt19937 &rng) {
  Sector s = PlainText(rng);
  const int spots = 1 + Below(rng, 6);
  for (int i = 0; i < spots; ++i) s[static_cast<std::size_t>(Below(rng, kSectorSize))] = static_cast<std::uint8_t>(rng());
  return s;
}

// One sector of a disk's mix: half text of five kinds, half binary and zero.
Sector DiskSector(int slot, std::mt19937 &rng) {
  switch (slot % 10) {
    case 0: return PlainText(rng);
    case 1: return LfText(rng);
    case 2: return MakeSector(SectorKind::kWordText, rng);
    case 3: return MakeSector(SectorKind::kWideText, rng);
    case 4: return SpottedText(rng);
    case 5:
    case 6:
    case 7: return Binary(rng);
    default: return Sector{};
  }
}

}  // namespace

std::vector<Sector> MakeDiskMix(int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Sector> mix;
  mix.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) mix.push_back(DiskSector(i, rng));
  for (int i = count - 1; i > 0; --i)
    std::swap(mix[static_cast<std::size_t>(i)], mix[static_cast<std::size_t>(Below(rng, i + 1))]);
  return mix;
}

Sector MakeBoundarySector(std::mt19937 &rng) {
  switch (Below(rng, 5)) {
    case 0: return Soup(rng);
    case 1: return WideThreshold(rng);
    case 2: return RatioThreshold(rng);
    case 3: return TextNearBoundary(rng);
    default: return Mutated(rng);
  }
}

}  // namespace orlamo::classifier
