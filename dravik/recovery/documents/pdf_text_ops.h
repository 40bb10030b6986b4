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
  kContent = 'C',     // a content stream starts; its object number
  kFont = 'F',        // a font chosen by its resource name
  kShow = 'S',        // the bytes of a string shown in that font
  kSpacedShow = 's',  // the same, its characters set a space apart
  kSpace = ' ',       // a gap as wide as a space
  kLine = 'N',        // the text went on at a new line
  kGeometry = 'G',    // how wide the next strings are set (TextGeometry)
  kAt = 'A',          // the next string starts at this x on the page
  kKern = 'K',        // an adjustment between strings, in thousandths of text space
};

// What, beside the font's widths, sets how far a string reaches on the page.
struct TextGeometry {
  float fontSize = 0;
  float charSpacing = 0;
  float wordSpacing = 0;
  float horizontalScale = 1;
  float scale = 1;  // page units per unit of text space along the line
  bool operator==(const TextGeometry &) const = default;
};

struct TextOp {
  TextOpKind kind = TextOpKind::kLine;
  std::uint32_t object = 0;
  std::string_view bytes;
  TextGeometry geometry;
  float value = 0;  // kAt, kKern
};

class TextOps {
 public:
  void Content(std::uint32_t object);
  void Font(std::string_view name);
  void Show(std::string_view bytes, bool spaced = false);
  void Space();
  void Line();
  void Geometry(const TextGeometry &geometry);
  void At(float x);
  void Kern(float thousandths);

  std::size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  void Clear() { bytes_.clear(); }
  void Truncate(std::size_t size) { bytes_.resize(std::min(size, bytes_.size())); }
  // Reads the op at `pos` and moves past it; false at the end.
  bool Next(std::size_t &pos, TextOp &op) const;

 private:
  void PutLength(std::size_t length);
  void PutFloat(float value);
  static float GetFloat(std::string_view bytes, std::size_t &pos);

  std::string bytes_;
};

}  // namespace orlamo::documents
