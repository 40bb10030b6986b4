#pragma once
// Plain bytes: TAB and 20-7E. Inside an 8-bit piece such a byte is copied
// to the output as it is, counts as one character and ends no line, so a
// stretch of them can go through the piece in one step. A 16-bit unit
// 00xx with xx plain is the same character in a 16-bit run.

#include <cstddef>
#include <cstdint>

namespace orlamo::thorough {

inline bool IsPlainByte(std::uint8_t b) { return b == '\t' || (b >= 0x20 && b <= 0x7E); }

// How many of the first `length` bytes are plain before the first that is not.
std::size_t PlainStretch(const std::uint8_t *bytes, std::size_t length);
// The same two ways: eight bytes at a time in plain words, and 64 at a time
// with AVX-512 (only where PlainStretchAvx512Supported()).
std::size_t PlainStretchPortable(const std::uint8_t *bytes, std::size_t length);
std::size_t PlainStretchAvx512(const std::uint8_t *bytes, std::size_t length);
bool PlainStretchAvx512Supported();

// The same for 16-bit units: how many of the first `units` units from
// `bytes` on (two bytes each, in the given order) have high byte 00 and a
// plain low byte; their low bytes are copied to `lows`.
std::size_t PlainUnitStretch(const std::uint8_t *bytes, std::size_t units, bool bigEndian, std::uint8_t *lows);

}  // namespace orlamo::thorough
