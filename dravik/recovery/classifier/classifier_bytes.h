#pragma once
// Byte names, byte sets and fixed thresholds of the sector classifier, shared
// by the product classifier and its reference.

#include <array>
#include <cstdint>

namespace orlamo::classifier {

inline constexpr int kSectorSize = 512;

inline constexpr std::uint8_t kNul = 0x00;
inline constexpr std::uint8_t kVt = 0x0B;
inline constexpr std::uint8_t kLf = 0x0A;
inline constexpr std::uint8_t kCr = 0x0D;
inline constexpr std::uint8_t kEof = 0x1A;
inline constexpr std::uint8_t kSpace = 0x20;
inline constexpr std::uint8_t kDot = '.';
// Word-processor field mark that ends a run when it follows CR.
inline constexpr std::uint8_t kFieldMark = 0x13;

inline constexpr int kMinCrLfPairs = 1;
inline constexpr int kMinWordMarks = 2;
inline constexpr int kMinWideChars = 131;
// A run is kept as document text only if at most this share of it (in whole
// percent, truncated) is non-printable.
inline constexpr int kMaxNonPrintablePercent = 30;
// Seven CR bytes in a row end a word-processor run.
inline constexpr int kCrRunEnd = 7;

// The C locale's printable class: 0x20 to 0x7E.
constexpr bool IsPrintable(std::uint8_t b) { return b >= 0x20 && b <= 0x7E; }

// Control marks and layout bytes that word-processor files sprinkle through
// their text; they are dropped before the run is measured. 'y' is among them.
inline constexpr std::array<std::uint8_t, 25> kWordControlBytes = {
    0x00, 0x01, 0x05, 0x07, 0x08, 0x09, 0x0B, 0x0D, 0x10, 0x13, 0x14, 0x15, 0x79,
    0x81, 0x82, 0x84, 0x85, 0x87, 0x88, 0x89, 0x93, 0x94, 0x96, 0x9B, 0x9F};

// Bytes that let a word-processor run go on although none of the three bytes
// from their position on is printable.
inline constexpr std::array<std::uint8_t, 8> kWordRunBridgeBytes = {
    kCr, kDot, 0x01, 0x14, 0x15, 0x16, '%', kVt};

// Whether a run of `length` bytes with `nonPrintable` non-printable ones is
// acceptable; `length` must be positive.
constexpr bool RatioAcceptable(int nonPrintable, int length) {
  return nonPrintable * 100 / length <= kMaxNonPrintablePercent;
}

}  // namespace orlamo::classifier
