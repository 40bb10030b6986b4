#pragma once
// The byte encodings of simple fonts: the three named ones and the glyph
// names a /Differences array may use.

#include <array>
#include <string_view>

#include "dravik/recovery/documents/pdf_value.h"

namespace orlamo::documents {

// Code -> character; 0 where the code shows nothing readable.
using SimpleEncoding = std::array<char32_t, 256>;

// WinAnsiEncoding, StandardEncoding or MacRomanEncoding by name; any other
// name (or none) reads as WinAnsi, which is what most unnamed text is.
SimpleEncoding BaseEncoding(std::string_view name);

// The character a glyph name stands for (eacute, quoteright, uni0219,
// u1F600, a single letter); 0 when unknown.
char32_t GlyphNameToUnicode(std::string_view name);

// Applies a /Differences array: a code, then the names of that code and the
// codes after it.
void ApplyDifferences(const PdfValue &differences, SimpleEncoding &encoding);

}  // namespace orlamo::documents
