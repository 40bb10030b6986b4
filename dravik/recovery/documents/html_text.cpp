/*
 * Turns HTML bytes into the text a reader sees. Put decodes each byte with ByteDecoder, and OnChar
 * passes the characters to a state machine over text, tags, comments, CDATA, declarations, raw
 * script or style text and character references. Each finished tag goes to HandleTag, which tracks
 * head, title, pre, table cells and block breaks, and may switch the decoder's code page from a
 * <meta> charset. Text reaches MarkupLine through TextChar, which drops the head and collapses
 * white space. Finish must come last, to flush the decoder and the final line.
 */
#include "dravik/recovery/documents/html_text.h"

#include <algorithm>
#include <string_view>

#include "dravik/recovery/documents/html_entities.h"

namespace orlamo::documents {
namespace {

// A longer tag is broken markup: its text is dropped with it.
constexpr std::size_t kMaxTag = 4096;
constexpr std::size_t kMaxEntity = 32;

constexpr std::string_view kBlocks[] = {
    "address", "article", "aside",    "blockquote", "body",   "br",     "caption", "center", "dd",  "div",
    "dl",      "dt",      "fieldset", "figcaption", "figure", "footer", "form",    "h1",     "h2",  "h3",
    "h4",      "h5",      "h6",       "header",     "hr",     "html",   "li",      "main",   "nav", "ol",
    "option",  "p",       "section",  "table",      "tbody",  "tfoot",  "thead",   "tr",     "ul",
};

bool IsBlock(std::string_view name) {
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char32_t Lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// A numeric reference's character, as browsers read it: the C1 range as
// windows-1252, what is no character as U+FFFD.
std::optional<char32_t> NumericEntity(std::string_view body) {
  // "#" alone, or "#x" with no digits after it, is no reference and stays literal.
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    // The value stops growing at 0x110000, so a long digit string cannot overflow: "#x110000000"
    // yields U+FFFD.
    value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
  }
  // For example "#150" is 0x96, read as the windows-1252 character with that byte.
  if (value >= 0x80 && value <= 0x9F) return SingleByteChar(CodePage::kWindows1252, static_cast<std::uint8_t>(value));
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  return value;
}

}  // namespace

HtmlText::HtmlText(LineSink &out, std::optional<CodePage> declared)
    : line_(out), decoder_(declared.value_or(CodePage::kUtf8)), declared_(declared.has_value()) {}

void HtmlText::Put(std::uint8_t byte) {
  char32_t chars[ByteDecoder::kMaxOut];
  const std::size_t count = decoder_.Put(byte, chars);
  for (std::size_t i = 0; i < count; ++i) OnChar(chars[i]);
}

void HtmlText::Finish() {
  char32_t chars[ByteDecoder::kMaxOut];
  const std::size_t count = decoder_.Flush(chars);
  for (std::size_t i = 0; i < count; ++i) OnChar(chars[i]);
  // A reference still open at the end is written out as it was read.
  if (state_ == State::kEntity) LiteralText("&" + entity_);
  state_ = State::kText;
  LineEnd();
}

void HtmlText::OnChar(char32_t c) {
  switch (state_) {
    case State::kText:
      return OnText(c);
    case State::kTagOpen:
      return OnTagOpen(c);
    case State::kTag:
      return OnTag(c);
    case State::kBang:
      return OnBang(c);
    case State::kComment:
      // A '>' after two or more dashes ends a comment, so both "-->" and "--->" close it.
      if (c == '>' && dashes_ >= 2) state_ = State::kText;
      dashes_ = c == '-' ? dashes_ + 1 : 0;
      return;
    case State::kCdata:
      // In the same way, "]]>" ends a CDATA section.
      if (c == '>' && dashes_ >= 2) state_ = State::kText;
      dashes_ = c == ']' ? dashes_ + 1 : 0;
      return;
    case State::kDeclaration:
      if (c == '>') state_ = State::kText;
      return;
    case State::kRawText:
      return OnRawText(c);
    case State::kEntity:
      return OnEntity(c);
  }
}

void HtmlText::OnText(char32_t c) {
  if (c == '<') {
    state_ = State::kTagOpen;
  } else if (c == '&') {
    state_ = State::kEntity;
    entity_.clear();
  } else {
    TextChar(c);
  }
}

void HtmlText::OnTagOpen(char32_t c) {
  tag_.clear();
  quote_ = 0;
  endTag_ = false;
  if (c == '!') {
    state_ = State::kBang;
    bang_.clear();
  } else if (c == '/') {
    state_ = State::kTag;
    endTag_ = true;
  } else if (c == '?') {
    state_ = State::kDeclaration;
  } else if (IsAsciiLetter(c)) {
    state_ = State::kTag;
    tag_.push_back(static_cast<char>(Lower(c)));
  } else {  // a '<' in running text
    state_ = State::kText;
    // In "a < b" the '<' is kept, and the character after it is read as text again, so "<&amp;"
    // gives "<&".
    TextChar('<');
    OnText(c);
  }
}

void HtmlText::OnTag(char32_t c) {
  // Inside a quoted attribute value, a '>' does not end the tag.
  if (quote_ != 0) {
    if (c == quote_) quote_ = 0;
  } else if (c == '"' || c == '\'') {
    quote_ = c;
  } else if (c == '>') {
    state_ = State::kText;
    HandleTag();
    return;
  }
  // Past kMaxTag characters the tag is abandoned and reading goes back to text.
  if (tag_.size() >= kMaxTag) {
    state_ = State::kText;
    return;
  }
  // Tag text is lower-cased and reduced to ASCII, so HandleTag and HandleMeta match names and
  // "charset=" in any case.
  tag_.push_back(c < 0x80 ? static_cast<char>(Lower(c)) : '?');
}

void HtmlText::OnBang(char32_t c) {
  if (c == '>') {
    state_ = State::kText;
    return;
  }
  bang_.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  constexpr std::string_view kComment = "--";
  constexpr std::string_view kCdata = "[CDATA[";
  dashes_ = 0;
  // bang_ grows until it is "--" or "[CDATA[", or stops being a prefix of either: "<!DOCTYPE"
  // becomes a declaration at its 'D'.
  if (bang_ == kComment) {
    state_ = State::kComment;
  } else if (bang_ == kCdata) {
    state_ = State::kCdata;
  } else if (!kComment.starts_with(bang_) && !kCdata.starts_with(bang_)) {
    state_ = State::kDeclaration;
  }
}

void HtmlText::OnRawText(char32_t c) {
  // raw_ is matched in any case, so "</SCRIPT" also ends a script. On a mismatch, a '<' restarts
  // the match at its first character.
  if (Lower(c) == static_cast<unsigned char>(raw_[rawMatched_])) {
    if (++rawMatched_ < raw_.size()) return;
    state_ = State::kTag;
    endTag_ = true;
    quote_ = 0;
    // The rest of the end tag goes through OnTag as a tag named script or style, so its '>' closes
    // it.
    tag_ = raw_.substr(2);
    return;
  }
  rawMatched_ = c == '<' ? 1 : 0;
}

void HtmlText::OnEntity(char32_t c) {
  // Letters, digits and '#' extend the reference up to kMaxEntity characters; any other character
  // ends it.
  if (c < 0x80 && (IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '#') && entity_.size() < kMaxEntity) {
    entity_.push_back(static_cast<char>(c));
    return;
  }
  state_ = State::kText;
  std::optional<char32_t> value = NumericEntity(entity_);
  // A numeric reference needs no ';' but a named one does: "&#65 " gives "A ", while "&amp " stays
  // literal.
  if (!value && c == ';') value = NamedEntity(entity_);
  if (value) {
    TextChar(*value);
    // A character that ended the reference without being its ';' is read as text of its own.
    if (c != ';') OnText(c);
    return;
  }
  LiteralText("&" + entity_);
  OnText(c);
}

void HtmlText::HandleTag() {
  // The name is the leading run of letters and digits: "h1 class=x" gives "h1".
  const std::size_t nameEnd = std::min(tag_.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), tag_.size());
  const std::string_view name(tag_.data(), nameEnd);
  if (!endTag_ && (name == "script" || name == "style")) {
    // A self-closing "<script/>" has no raw text to skip.
    if (!tag_.empty() && tag_.back() == '/') return;
    state_ = State::kRawText;
    raw_ = "</" + std::string(name);
    rawMatched_ = 0;
    return;
  }
  if (name == "head") {
    inHead_ = !endTag_;
  } else if (name == "title") {
    LineEnd();
    inTitle_ = !endTag_;
  } else if (name == "meta") {
    HandleMeta();
  } else if (name == "pre") {
    LineEnd();
    // Nested pre elements are counted, between 0 and 64, so an unmatched end tag cannot drive the
    // count below 0.
    pre_ = endTag_ ? std::max(pre_ - 1, 0) : std::min(pre_ + 1, 64);
  } else if (name == "td" || name == "th") {
    // Each cell after the first in a row is preceded by a TAB; cells_ is reset at each tr tag.
    if (!endTag_ && cells_++ > 0) {
      line_.Add('\t');
      pendingSpace_ = false;
    }
  } else if (IsBlock(name)) {
    // A block tag other than html shows the head is over, even if </head> never comes.
    if (inHead_ && !endTag_ && name != "html") inHead_ = false;
    LineEnd();
    if (name == "tr") cells_ = 0;
    if (name == "html" && endTag_) closed_ = true;
  }
}

void HtmlText::HandleMeta() {
  if (declared_) return;
  const std::size_t at = tag_.find("charset=");
  if (at == std::string::npos) return;
  std::string_view value = std::string_view(tag_).substr(at + 8);
  // From `charset="utf-8"`, or from `content="text/html; charset=iso-8859-1"`, the value read is
  // "utf-8" or "iso-8859-1".
  if (!value.empty() && (value[0] == '"' || value[0] == '\'')) value.remove_prefix(1);
  value = value.substr(0, std::min(value.find_first_of("\"'; /"), value.size()));
  if (std::optional<CodePage> page = CodePageFromLabel(value)) {
    char32_t chars[ByteDecoder::kMaxOut];
    // The characters SetPage hands back are read before the next byte.
    const std::size_t count = decoder_.SetPage(*page, chars);
    for (std::size_t i = 0; i < count; ++i) OnChar(chars[i]);
  }
}

void HtmlText::TextChar(char32_t c) {
  // Text in the head is dropped, except for the title's.
  if (inHead_ && !inTitle_) return;
  // Inside pre, white space is kept: each LF ends a line and each CR is dropped.
  if (pre_ > 0) {
    if (c == '\n') {
      line_.End();
    } else if (c != '\r') {
      line_.Add(c);
    }
    return;
  }
  if (IsSpace(c)) {
    pendingSpace_ = true;
    return;
  }
  // A run of white space becomes one space, written only before the next visible character and not
  // after a space already there, so a run that reaches a line end leaves nothing.
  if (pendingSpace_ && !line_.EndsInSpace()) line_.Add(' ');
  pendingSpace_ = false;
  line_.Add(c);
}

void HtmlText::LiteralText(std::string_view text) {
  // entity_ holds only ASCII, so each of its bytes is a character of its own.
  for (char c : text) TextChar(static_cast<unsigned char>(c));
}

void HtmlText::LineEnd() {
  line_.End();
  // Clearing the flag keeps a new line from starting with a space carried over from the last one.
  pendingSpace_ = false;
}

}  // namespace orlamo::documents
