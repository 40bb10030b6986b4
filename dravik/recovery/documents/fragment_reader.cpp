/*
 * Reads XML or HTML markup that may begin anywhere, even inside a tag, and passes its text and
 * element boundaries to a ParagraphCollector. Feed runs a byte-at-a-time state machine over text,
 * tags, entities and the raw content of script and style. Text goes out in batches before each tag
 * and at every kTextBatchBytes, with entities already decoded. Start tags bring the value of a c
 * attribute, self-closing tags end at once, and comments, declarations and processing instructions
 * give nothing. Finish must come last: it turns an unended entity back into text and flushes the
 * collector.
 */
#include "dravik/recovery/documents/fragment_reader.h"

#include <charconv>
#include <cstdint>

namespace orlamo::documents {
namespace {

// A tag longer than this is markup no text needs (a long attribute list, an
// inline image); its name is still read, its attributes are dropped.
constexpr std::size_t kMaxTagBytes = 4096;
// Room for the longest name or number this reader decodes; a run of more name bytes is read as
// text.
constexpr std::size_t kMaxEntityBytes = 12;
// Text held back while it is not known whether it was the tail of a tag.
constexpr std::size_t kMaxUnsureBytes = 4096;
// Text goes to the collector in batches of about this size, so a long run of text is never held
// whole.
constexpr std::size_t kTextBatchBytes = 4096;

// Zero, surrogates and values past U+10FFFF become U+FFFD. Example: 0xE9 (233) gives 0xC3 from
// 0xC0 | (233 >> 6), then 0xA9 from 0x80 | (233 & 0x3F).
void AppendUtf8(std::uint32_t code, std::string &out) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Only name is folded, so lower must already be lower case.
bool EqualsLower(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// A tag name ends at a blank, a slash or the closing bracket.
bool IsNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

// The value of the attribute whose local name is c, as in <text:s text:c="3"/>.
std::string_view CountAttribute(std::string_view tag) {
  // Takes the first c= that comes after ':' or a space and has a quoted value, so a c= at the end
  // of a longer name such as abc= is passed over. Example: " text:c=\"3\"/" gives "3".
  for (std::size_t at = tag.find("c="); at != std::string_view::npos; at = tag.find("c=", at + 2)) {
    if (at == 0 || !(tag[at - 1] == ':' || tag[at - 1] == ' ')) continue;
    std::string_view rest = tag.substr(at + 2);
    if (rest.empty() || (rest[0] != '"' && rest[0] != '\'')) continue;
    const std::size_t close = rest.find(rest[0], 1);
    if (close == std::string_view::npos) continue;
    return rest.substr(1, close - 1);
  }
  return {};
}

}  // namespace

// With startsInTag, the first bytes may be the tail of a tag cut off before the fragment.
FragmentReader::FragmentReader(ParagraphCollector &collector, bool startsInTag)
    : collector_(collector), state_(startsInTag ? State::kMaybeInTag : State::kText) {}

void FragmentReader::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    switch (state_) {
      // Text is held until a '>' or a '<' shows what it was. '>' means the held bytes were a tag's
      // tail, so they are dropped; '<', or kMaxUnsureBytes of them, means they were text.
      case State::kMaybeInTag:
        if (c == '>') {
          text_.clear();  // it was the tail of a tag
          state_ = State::kText;
        } else if (c == '<' || text_.size() >= kMaxUnsureBytes) {
          state_ = State::kText;
          TextByte(c);
        } else {
          text_ += c;
        }
        break;
      case State::kText:
        TextByte(c);
        break;
      case State::kTag:
        TagByte(c);
        break;
      case State::kEntity:
        EntityByte(c);
        break;
      case State::kRawText:
        RawTextByte(c);
        break;
    }
  }
}

void FragmentReader::TextByte(char c) {
  // Text before a tag goes out first, so the collector gets it ahead of that tag's StartElement or
  // EndElement.
  if (c == '<') {
    FlushText();
    tag_.clear();
    tagOverflow_ = false;
    inComment_ = false;
    state_ = State::kTag;
  } else if (c == '&') {
    entity_.clear();
    state_ = State::kEntity;
  } else {
    text_ += c;
    if (text_.size() >= kTextBatchBytes) FlushText();
  }
}

void FragmentReader::TagByte(char c) {
  // Past kMaxTagBytes the bytes are dropped but still scanned for the '>' that ends the tag; only
  // the kept head is parsed.
  if (tag_.size() < kMaxTagBytes) {
    tag_ += c;
  } else {
    tagOverflow_ = true;
  }
  // Checked only at three bytes, so "!--" marks a comment only at the very start of the tag.
  if (tag_.size() == 3 && tag_ == "!--") inComment_ = true;
  // Inside a comment, '>' is kept as comment text. Six bytes are needed for "!--" and "-->", so
  // "<!-->" does not close it; a comment past the cap ends at its next '>'.
  if (c != '>') return;
  // A comment ends only at -->; a '>' inside it is text of the comment.
  if (inComment_ && !(tag_.size() >= 6 && tag_.ends_with("-->")) && !tagOverflow_) return;
  state_ = State::kText;
  EndTag();
}

// tag_ holds everything after '<', with its '>' unless the tag was cut at the cap.
void FragmentReader::EndTag() {
  std::string_view tag = tag_;
  if (tag.ends_with('>')) tag.remove_suffix(1);
  if (tag.empty() || tag[0] == '!' || tag[0] == '?') return;  // comments, declarations, processing instructions
  const bool closing = tag[0] == '/';
  if (closing) tag.remove_prefix(1);
  std::size_t nameEnd = 0;
  while (nameEnd < tag.size() && !IsNameEnd(tag[nameEnd])) ++nameEnd;
  const std::string_view name = tag.substr(0, nameEnd);
  if (name.empty()) return;
  // An end tag passes only its name; anything after the name is ignored.
  if (closing) {
    collector_.EndElement(name);
    return;
  }
  collector_.StartElement(name, CountAttribute(tag.substr(nameEnd)));
  // A trailing slash makes the element empty, so it ends at once.
  if (tag.ends_with('/')) {
    collector_.EndElement(name);
  } else if (EqualsLower(name, "script") || EqualsLower(name, "style")) {
    // Script and style content is skipped, neither text nor tags, until "</" and the same name,
    // matched without regard to case.
    rawEnd_ = "</" + std::string(name);
    rawMatched_ = 0;
    state_ = State::kRawText;
  }
}

// When the whole of rawEnd_ matches, tag_ becomes "/name" and the tag state reads on to the '>',
// so EndTag sees an ordinary end tag. A mismatch restarts the match at 1 only if the byte is '<'.
void FragmentReader::RawTextByte(char c) {
  const auto lower = [](char x) { return x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x; };
  if (lower(c) == lower(rawEnd_[rawMatched_])) {
    if (++rawMatched_ < rawEnd_.size()) return;
    tag_ = rawEnd_.substr(1);
    tagOverflow_ = false;
    inComment_ = false;
    state_ = State::kTag;
    return;
  }
  rawMatched_ = lower(c) == lower(rawEnd_[0]) ? 1 : 0;
}

// Gathers name bytes up to ';'; any other byte, or too many, means it was not an entity.
void FragmentReader::EntityByte(char c) {
  if (c == ';') {
    EndEntity();
    state_ = State::kText;
    return;
  }
  const bool nameByte = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
  if (nameByte && entity_.size() < kMaxEntityBytes) {
    entity_ += c;
    return;
  }
  // Not an entity: the ampersand and what followed it are text.
  text_ += '&';
  text_ += entity_;
  state_ = State::kText;
  // The byte that broke the entity is read again as text, so "&<b>" still opens the tag.
  TextByte(c);
}

// Only the five XML names and nbsp are known; numeric forms take decimal, or hex after x or X.
// Example: "#x41" and "#65" both give "A".
void FragmentReader::EndEntity() {
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
  for (const auto &[name, value] : kNamed) {
    if (entity_ == name) {
      text_ += value;
      return;
    }
  }
  if (entity_.size() >= 2 && entity_[0] == '#') {
    const bool hex = entity_[1] == 'x' || entity_[1] == 'X';
    const std::string_view digits = std::string_view(entity_).substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // All of the digits must parse, and there must be at least one; otherwise the entity goes back
    // out as written, with its ';'.
    if (result.ec == std::errc() && result.ptr == digits.data() + digits.size() && !digits.empty()) {
      AppendUtf8(code, text_);
      return;
    }
  }
  text_ += '&';
  text_ += entity_;
  text_ += ';';
}

// While it is unsure whether the fragment began inside a tag, held text is not sent; it stays in
// text_ until the state changes.
void FragmentReader::FlushText() {
  if (state_ == State::kMaybeInTag) return;
  if (!text_.empty()) collector_.Text(text_);
  text_.clear();
}

// An entity cut off by the end becomes its own text; a tag still open at the end gives nothing, as
// tag_ is never flushed.
void FragmentReader::Finish() {
  if (state_ == State::kEntity) {
    text_ += '&';
    text_ += entity_;
    state_ = State::kText;
  }
  FlushText();
  collector_.Flush();
}

}  // namespace orlamo::documents
