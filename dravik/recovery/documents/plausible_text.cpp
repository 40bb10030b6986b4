#include "dravik/recovery/documents/plausible_text.h"

namespace orlamo::documents {
namespace {

// Writers of office XML seldom put one byte 4096 times in a row; a stream
// inflating a zeroed cluster repeats its commonest character some thousands
// of times.
constexpr std::size_t kMaxRun = 4096;

}  // namespace

bool PlausibleText::Take(std::string_view output) {
  for (const char c : output) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    run_ = c == last_ ? run_ + 1 : 1;
    last_ = c;
    if (run_ > kMaxRun) return false;
    if (!markup_) continue;
    // The writers of these parts escape '<' and '>' in text; in an attribute value only '<' is escaped.
    if (quote_ != 0) {
      if (c == quote_) quote_ = 0;
      if (c == '<') return false;
    } else if (inTag_) {
      if (c == '"' || c == '\'') quote_ = c;
      if (c == '>') inTag_ = false;
      if (c == '<') return false;
    } else {
      if (c == '<') inTag_ = true;
      if (c == '>') return false;
    }
  }
  return true;
}

}  // namespace orlamo::documents
