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

// Appends the text operations of `content` (inflated) to `ops`.
void ReadContentText(std::string_view content, TextOps &ops);

}  // namespace orlamo::documents
