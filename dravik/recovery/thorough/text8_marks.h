#pragma once
// T8 on the FOREIGN bytes of a stretch whose classes are otherwise known:
// the rule of IsText8 (byte_classes.h) over 16 bytes at a time, or 64 with
// AVX-512 where the processor has it. Random bytes are half FOREIGN, so the
// rule is taken for the whole disk.

#include <cstddef>
#include <cstdint>

namespace orlamo::thorough {

// Sets kT8 on every byte in [from, to) that IsText8 makes text. ASC, MARK
// and U8 bytes must carry it already, as their classes do from the start.
// The rule reads two classes before and one after each byte: from >= 2 and
// classes[to] must be known. T8 bits already set stay; the rule reads none.
void MarkText8(std::uint8_t *classes, std::size_t from, std::size_t to);

// The two ways; the second only where MarkText8Avx512Supported().
void MarkText8Portable(std::uint8_t *classes, std::size_t from, std::size_t to);
void MarkText8Avx512(std::uint8_t *classes, std::size_t from, std::size_t to);
bool MarkText8Avx512Supported();

}  // namespace orlamo::thorough
