#pragma once
// The text operators of a content stream, as compact operations: which
// font, which strings, where gaps and new lines fall.

#include <string_view>

#include "dravik/recovery/documents/pdf_text_ops.h"

namespace orlamo::documents {

// A TJ adjustment below minus this many thousandths of text space reads as
// a space. A font's space is 250 to 333 thousandths wide; pair kerning and
// tracking stay well under 200, while producers that set words apart by
// adjustment (justified lines, pdfTeX) use at least about a space.
inline constexpr double kKernSpaceThreshold = 250;

// Character spacing (Tc) of at least this many thousandths of the font size
// sets each character a space apart: some producers set a word space that
// way, inside a string of the letters on either side of it.
inline constexpr double kCharSpacingSpaceThreshold = 200;

// Appends the text operations of `content` (inflated) to `ops`.
void ReadContentText(std::string_view content, TextOps &ops);

}  // namespace orlamo::documents
