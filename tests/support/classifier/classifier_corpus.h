#pragma once
// Generated sectors for checking and measuring the classifier: the kinds of
// sector a disk holds, and byte soups aimed at the classifier's thresholds.
// Everything is derived from a seed, so a failing sector can be rebuilt.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "dravik/recovery/classifier/classifier_bytes.h"

namespace orlamo::classifier {

using Sector = std::array<std::uint8_t, kSectorSize>;

enum class SectorKind {
  kPlainText,  // CR LF lines, sometimes ending early in zero bytes
  kWordText,   // CR paragraph marks and word-processor control bytes
  kWideText,   // 16-bit little-endian text
  kBinary,     // uniformly random bytes
  kZero,       // all zero bytes
};

inline constexpr std::array<SectorKind, 5> kSectorKinds = {
    SectorKind::kPlainText, SectorKind::kWordText, SectorKind::kWideText, SectorKind::kBinary, SectorKind::kZero};

const char *SectorKindName(SectorKind kind);

Sector MakeSector(SectorKind kind, std::mt19937 &rng);

// An equal share of every kind, in a random order.
std::vector<Sector> MakeMixedCorpus(int count, std::uint32_t seed);

// Sectors as a disk holds them, shuffled: half text (CR LF and LF lines,
// word-processor text, 16-bit text, text with scattered binary bytes), the
// rest binary and zero sectors.
std::vector<Sector> MakeDiskMix(int count, std::uint32_t seed);

// Sectors built to sit near the classifier's boundaries: soups of the bytes
// the rules look for, 16-bit text with about 131 wide characters, runs with
// about 30 % non-printable bytes, text with bytes that end or spoil a run,
// and realistic sectors with a few bytes changed.
Sector MakeBoundarySector(std::mt19937 &rng);

}  // namespace orlamo::classifier
