/*
 * Builds one output line from characters. AddUtf8 decodes the bytes one sequence at a time and
 * passes each character to Add, which filters it and appends it to text_ as UTF-8. End trims the
 * line and passes it to the sink. Every End and Clear raises linesEnded_, so a Mark taken before
 * then no longer rewinds anything.
 */
#include "dravik/recovery/documents/markup_line.h"

namespace orlamo::documents {
namespace {

bool Dropped(char32_t c) {
  if (c == '\t') return false;
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF);
}

// Decodes one UTF-8 sequence at the start of `text`; `length` is how many
// bytes it took (1 for an invalid byte, which gives U+FFFD).
char32_t DecodeOne(std::string_view text, std::size_t &length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  length = 1;
  if (first < 0x80) return first;
  std::size_t need = first >= 0xC2 && first < 0xE0   ? 2
                     : first >= 0xE0 && first < 0xF0 ? 3
                     : first >= 0xF0 && first < 0xF5 ? 4
                                                     : 0;
  // A lead byte outside C2–F4, or a sequence cut short by the end of the text, gives U+FFFD after
  // one byte, so the next byte is read afresh.
  if (need == 0 || text.size() < need) return 0xFFFD;
  char32_t value = first & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < need; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms fail here: E0 80 80 decodes to 0, which is below least[3] = 0x800, so it gives
  // U+FFFD.
  if (value < least[need] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  length = need;
  return value;
}

}  // namespace

void MarkupLine::Add(char32_t c) {
  if (Dropped(c)) return;
  if (c > 0x10FFFF) c = 0xFFFD;
  // No character takes more than four bytes, so the line is ended before one could push it past
  // the cap.
  if (text_.size() + 4 > kMaxLineBytes) End();
  AppendUtf8(text_, c);
}

void MarkupLine::AddUtf8(std::string_view text) {
  while (!text.empty()) {
    std::size_t length = 1;
    Add(DecodeOne(text, length));
    text.remove_prefix(length);
  }
}

void MarkupLine::End() {
  std::size_t end = text_.size();
  while (end > 0 && (text_[end - 1] == ' ' || text_[end - 1] == '\t')) --end;
  text_.resize(end);
  // Trailing blanks are already gone, so a line of only spaces and TABs is left empty and is not
  // sent, though the counter still rises.
  if (text_.find_first_not_of(" \t") != std::string::npos) out_.Line(text_);
  text_.clear();
  ++linesEnded_;
}

}  // namespace orlamo::documents
