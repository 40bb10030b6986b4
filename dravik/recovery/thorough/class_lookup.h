#pragma once
// Every byte's first classes (kFirstClasses) for a stretch of bytes. Two
// ways that give the same classes: a table lookup per byte, and 64 bytes
// at a time with AVX-512's byte permutes where the processor has them.

#include <cstddef>
#include <cstdint>

namespace orlamo::thorough {

void LookUpFirstClasses(const std::uint8_t *raw, std::uint8_t *classes, std::size_t n);

void LookUpFirstClassesPortable(const std::uint8_t *raw, std::uint8_t *classes, std::size_t n);
// Only where PermuteLookupSupported().
void LookUpFirstClassesPermute(const std::uint8_t *raw, std::uint8_t *classes, std::size_t n);
bool PermuteLookupSupported();

}  // namespace orlamo::thorough
