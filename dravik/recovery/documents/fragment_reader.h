#pragma once
// Reads markup that an XML parser cannot: a part that goes on after a lost
// stretch (it may start inside a tag, its enclosing elements unknown), or
// HTML that is not well-formed. Tags are taken apart by name only and handed
// to a ParagraphCollector; the five XML entities, numeric character
// references and &nbsp; are decoded, anything else is kept as written.

#include <string>
#include <string_view>

#include "dravik/recovery/documents/paragraph_collector.h"

namespace orlamo::documents {

class FragmentReader {
 public:
  // `startsInTag`: the bytes may begin inside a tag, whose tail up to the
  // first '>' is dropped.
  FragmentReader(ParagraphCollector &collector, bool startsInTag);

  void Feed(std::string_view bytes);
  void Finish();

 private:
  enum class State { kMaybeInTag, kText, kTag, kEntity, kRawText };

  void TextByte(char c);
  void TagByte(char c);
  void EntityByte(char c);
  void EndTag();
  void EndEntity();
  void FlushText();
  void RawTextByte(char c);

  ParagraphCollector &collector_;
  State state_;
  std::string text_;
  std::string tag_;
  std::string entity_;
  bool tagOverflow_ = false;
  bool inComment_ = false;
  // Inside a script or style element, whose text may hold '<': only its end tag ends it.
  std::string rawEnd_;
  std::size_t rawMatched_ = 0;
};

}  // namespace orlamo::documents
