#pragma once
// The classes of one byte of a text run, as bits. Some depend only on the
// byte; U8 on the UTF-8 sequence it belongs to (decoded left to right), and
// T8 on up to two bytes before and one after it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orlamo::thorough {

enum ByteClass : std::uint8_t {
  kAsc = 1,       // 09 0A 0C 0D 20-7E
  kMark = 2,      // word-processor marks: 07 0B 13 14 15 1E 1F
  kU8 = 4,        // part of a well-formed UTF-8 sequence
  kForeign = 8,   // 80-FF that is neither U8 nor one of 81 8D 8F 90 9D
  kOk = 16,       // ASC, MARK, CPTEXT or U8
  kAlpha = 32,    // A-Z a-z
  kT8 = 64,       // an 8-bit text byte
  kCpText = 128,  // a Windows-1252 letter or common sign
};

extern const std::array<std::uint8_t, 256> kStaticClasses;
// The classes a byte has before its neighbours are known, T8 already set
// where it needs none of them (on everything but FOREIGN bytes), FOREIGN
// set on every high byte that may be one (a UTF-8 sequence clears it).
extern const std::array<std::uint8_t, 256> kFirstClasses;
extern const std::array<std::uint64_t, 1024> kText16Bits;
// 1 for a byte that is the high byte of at least one 16-bit text unit: a
// pair of bytes with neither of them such a byte is no unit in either order.
extern const std::array<std::uint8_t, 256> kUnitHighBytes;

// The classes that depend on the byte alone (no U8, FOREIGN, OK or T8).
inline std::uint8_t StaticClasses(std::uint8_t byte) { return kStaticClasses[byte]; }

// Length of the well-formed UTF-8 sequence that starts at `bytes` (2-4),
// or 0 when none does. `available` may cut a sequence short: then the
// answer is 0 as well.
// Inline: it is asked for every high byte of the disk.
inline int Utf8SequenceLength(const std::uint8_t *bytes, std::size_t available) {
  const std::uint8_t b0 = bytes[0];
  if (b0 < 0xC2 || b0 > 0xF4) return 0;
  const int length = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  if (available < static_cast<std::size_t>(length)) return 0;
  // The second byte's range narrows for E0, ED, F0 and F4 (no overlong
  // forms, no surrogates, nothing past U+10FFFF).
  std::uint8_t low = 0x80, high = 0xBF;
  if (b0 == 0xE0) low = 0xA0;
  if (b0 == 0xED) high = 0x9F;
  if (b0 == 0xF0) low = 0x90;
  if (b0 == 0xF4) high = 0x8F;
  if (bytes[1] < low || bytes[1] > high) return 0;
  for (int i = 2; i < length; ++i)
    if ((bytes[i] & 0xC0) != 0x80) return 0;
  return length;
}

// T8 for a byte from its own classes and its neighbours'.
inline bool IsText8(std::uint8_t before2, std::uint8_t before1, std::uint8_t self, std::uint8_t after1) {
  if (self & (kAsc | kMark | kU8)) return true;
  if (!(self & kForeign)) return false;
  if ((before1 & kForeign) && (before2 & kForeign)) return false;
  return (before1 & kAlpha) || (after1 & kAlpha) || ((before1 & kOk) && (after1 & kOk));
}

// SEED: a byte that can start a run on its own.
inline bool IsSeed(std::uint8_t classes) { return (classes & (kAsc | kMark | kU8)) != 0; }

// A 16-bit text unit: the value is lo | hi << 8.
inline bool IsText16(std::uint16_t unit) { return (kText16Bits[unit >> 6] >> (unit & 63)) & 1; }

}  // namespace orlamo::thorough
