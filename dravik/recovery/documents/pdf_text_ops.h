#pragma once
// The text-showing operations of a document's content streams, kept
// compact until its fonts are known: a PDF may store a page's fonts and
// their maps after the page.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace orlamo::documents {

enum class TextOpKind : char {
  kContent = 'C',  // a content stream starts; its object number
  kFont = 'F',     // a font chosen by its resource name
  kShow = 'S',     // the bytes of a string shown in that font
  kSpacedShow = 's',  // the same, its characters set a space apart
  kSpace = ' ',    // a gap as wide as a space
  kLine = 'N',     // the text went on at a new line
};

struct TextOp {
  TextOpKind kind = TextOpKind::kLine;
  std::uint32_t object = 0;
  std::string_view bytes;
};

class TextOps {
 public:
  void Content(std::uint32_t object);
  void Font(std::string_view name);
  void Show(std::string_view bytes, bool spaced = false);
  void Space();
  void Line();

  std::size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  void Clear() { bytes_.clear(); }
  void Truncate(std::size_t size) { bytes_.resize(std::min(size, bytes_.size())); }
  // Reads the op at `pos` and moves past it; false at the end.
  bool Next(std::size_t &pos, TextOp &op) const;

 private:
  void PutLength(std::size_t length);

  std::string bytes_;
};

}  // namespace orlamo::documents
