#pragma once
// Turns raw text into the lines a reader of a document sees: valid UTF-8,
// no control characters but TAB, no empty lines, none longer than 64 KiB.

#include <cstddef>
#include <string_view>

#include "dravik/recovery/documents/part_text.h"

namespace orlamo::documents {

inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Cleans `raw` (one line, without its line end) and gives it to `lines`,
// cut into pieces of at most kMaxLineBytes at character boundaries. Invalid
// UTF-8 becomes U+FFFD; a line of nothing but white space is dropped.
void EmitCleanLine(std::string_view raw, LineSink &lines);

// The same for 8-bit text: each byte is the character of the same number
// (ISO 8859-1), as an old text file or a mail body without a charset is read.
void EmitCleanLatin1Line(std::string_view raw, LineSink &lines);

// The length of the longest prefix of `text` not longer than `limit` that
// does not end inside a UTF-8 sequence.
std::size_t Utf8CutPoint(std::string_view text, std::size_t limit);

}  // namespace orlamo::documents
