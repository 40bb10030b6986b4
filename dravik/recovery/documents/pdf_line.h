#pragma once
// A line of text as a reader of the page sees it, made safe for the sink.

#include <string>
#include <string_view>

#include "dravik/recovery/documents/utf8_append.h"

namespace orlamo::documents {

// Lines longer than this are cut at a character boundary.
inline constexpr std::size_t kMaxPdfLineBytes = 64 * 1024;

// Valid UTF-8 only (each bad sequence becomes U+FFFD), no control character
// but TAB, no spaces at either end, at most kMaxPdfLineBytes. Empty when
// nothing readable is left.
std::string CleanPdfLine(std::string_view raw);

}  // namespace orlamo::documents
