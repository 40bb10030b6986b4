#pragma once
// The text of HTML as a browser shows it, from its bytes one at a time:
// tags dropped, blocks on lines of their own, table cells apart by TABs,
// white space collapsed outside <pre>, character references resolved, and
// scripts, styles, comments and the head (but its title) left out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "dravik/recovery/documents/byte_decoder.h"
#include "dravik/recovery/documents/code_pages.h"
#include "dravik/recovery/documents/markup_line.h"

namespace orlamo::documents {

class HtmlText {
 public:
  // `declared`: the charset the bytes came with (a mail part's); a <meta>
  // charset in the page is heeded only without one.
  explicit HtmlText(LineSink &out, std::optional<CodePage> declared = std::nullopt);

  void Put(std::uint8_t byte);
  // The text ended: the last line goes out.
  void Finish();
  // The </html> end tag has been read.
  bool Closed() const { return closed_; }
  MarkupLine &Line() { return line_; }

 private:
  enum class State { kText, kTagOpen, kTag, kBang, kComment, kCdata, kDeclaration, kRawText, kEntity };

  void OnChar(char32_t c);
  void OnText(char32_t c);
  void OnTagOpen(char32_t c);
  void OnTag(char32_t c);
  void OnBang(char32_t c);
  void OnRawText(char32_t c);
  void OnEntity(char32_t c);
  void HandleTag();
  void HandleMeta();
  void TextChar(char32_t c);
  void LiteralText(std::string_view text);
  void LineEnd();

  MarkupLine line_;
  ByteDecoder decoder_;
  bool declared_ = false;
  State state_ = State::kText;
  std::string tag_;  // a tag's text after '<' (and '/'), up to kMaxTag
  bool endTag_ = false;
  char32_t quote_ = 0;
  std::string bang_;
  int dashes_ = 0;   // '-' (or ']') just read in a comment (CDATA section)
  std::string raw_;  // "</script" or "</style": what ends the raw text
  std::size_t rawMatched_ = 0;
  std::string entity_;
  bool pendingSpace_ = false;
  int pre_ = 0;
  bool inHead_ = false;
  bool inTitle_ = false;
  int cells_ = 0;
  bool closed_ = false;
};

}  // namespace orlamo::documents
