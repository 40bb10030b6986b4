#pragma once
// One line of a markup document's text as it is built, character by
// character, and sent on when a paragraph ends: in valid UTF-8, without
// control characters but TAB, never blank, never longer than kMaxLineBytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dravik/recovery/documents/document_lines.h"
#include "dravik/recovery/documents/utf8_append.h"
#include <string_view>

#include "dravik/recovery/documents/document_sink.h"
#include "dravik/recovery/documents/part_text.h"

namespace orlamo::documents {

class MarkupLine {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  explicit MarkupLine(LineSink &out) : out_(out) {}

  // Control characters, soft hyphens, byte order marks and surrogates are
  // dropped; a line that reaches the cap goes out and the text goes on in
  // a new one.
  void Add(char32_t c);
  // UTF-8 text; invalid sequences become U+FFFD.
  void AddUtf8(std::string_view text);
  // The paragraph ended: the line goes out unless it is blank.
  void End();
  void Clear() {
    text_.clear();
    ++linesEnded_;
  }
  // A point in the text to go back to, while the line has not gone out.
  struct Mark {
    std::uint64_t line = 0;
    std::size_t size = 0;
  };
  Mark Here() const { return {linesEnded_, text_.size()}; }
  // Takes back what was added after `mark`, if its line is still the one under way.
  void Rewind(const Mark &mark) {
    if (mark.line == linesEnded_ && mark.size < text_.size()) text_.resize(mark.size);
  }
  bool Empty() const { return text_.empty(); }
  // The last character added was a space or a TAB (or nothing was added).
  bool EndsInSpace() const { return text_.empty() || text_.back() == ' ' || text_.back() == '\t'; }

 private:
  LineSink &out_;
  std::string text_;
  std::uint64_t linesEnded_ = 0;
};

}  // namespace orlamo::documents
