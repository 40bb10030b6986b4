#pragma once
// Where a UTF-8 sequence may begin among 64 bytes: a byte of C2 or above
// with a continuation byte (80-BF) after it. Two ways that give the same
// mask: eight bytes at a time in plain words, and 64 at a time with
// AVX-512 where the processor has it.

#include <cstdint>

namespace orlamo::thorough {

// Bit j for bytes[j]; `bytes` holds 65 bytes.
std::uint64_t Utf8Leads64(const std::uint8_t *bytes);

std::uint64_t Utf8LeadsPortable(const std::uint8_t *bytes);
// Only where Utf8LeadsAvx512Supported().
std::uint64_t Utf8LeadsAvx512(const std::uint8_t *bytes);
bool Utf8LeadsAvx512Supported();

}  // namespace orlamo::thorough
