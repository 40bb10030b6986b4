#pragma once
// What one PDF document's objects tell about its text: the text operations
// of its content streams, its fonts and their maps, and which page uses
// which font under which name. The text is decoded once the fonts are known
// (at the document's end, or earlier when the buffered operations reach
// their bound).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dravik/recovery/documents/pdf_text_ops.h"
#include "dravik/recovery/documents/pdf_to_unicode.h"
#include "dravik/recovery/documents/pdf_value.h"

namespace orlamo::documents {

// Buffered text operations past this are decoded with the fonts known then.
inline constexpr std::size_t kMaxBufferedTextOps = 16u << 20;

class PdfDocument {
 public:
  using LineOut = std::function<void(std::string_view line)>;
  explicit PdfDocument(LineOut lineOut);
  ~PdfDocument();
  PdfDocument(const PdfDocument &) = delete;
  PdfDocument &operator=(const PdfDocument &) = delete;

  // The body of a plain object, between `obj` and `endobj`.
  void AddObject(std::uint32_t number, std::string_view body);
  // A stream's decoded data: an object stream, a CMap, or page content.
  void AddStream(std::uint32_t number, const PdfValue &dictionary, std::string_view data);
  // Decodes the buffered operations with what is known and hands out their lines.
  void Flush();
  // Some text was in fonts whose codes could not be read as characters.
  bool glyphsUnmapped() const { return glyphsUnmapped_; }

 private:
  struct Font;
  using FontNames = std::unordered_map<std::string, std::uint32_t>;

  void AddObjectStream(const PdfValue &dictionary, std::string_view data);
  const PdfValue &Object(std::uint32_t number);
  const PdfValue &Resolve(const PdfValue &value, int depth = 0);
  FontNames FontsOf(const PdfValue &resources);
  void IndexPages(std::unordered_map<std::uint32_t, FontNames> &byContent, FontNames &anyPage);
  const Font *FontFor(std::uint32_t number);
  std::shared_ptr<const ToUnicodeMap> MapFor(std::uint32_t cmap);
  // Appends the text of `bytes` to `line`; gives how far the string reaches
  // along the line in text space, when the font's widths are known.
  std::optional<double> Decode(const Font *font, std::string_view bytes, const TextGeometry &geometry, bool spaced,
                               std::string &line);
  void ReadWidths(const PdfValue &dict, Font &font);

  LineOut lineOut_;
  std::unordered_map<std::uint32_t, std::string> objects_;
  std::size_t objectBytes_ = 0;
  std::unordered_map<std::uint32_t, std::string> cmaps_;
  std::size_t cmapBytes_ = 0;
  std::unordered_map<std::uint32_t, PdfValue> formResources_;
  TextOps ops_;
  bool glyphsUnmapped_ = false;

  // Held only while decoding.
  std::unordered_map<std::uint32_t, PdfValue> parsed_;
  std::unordered_map<std::uint32_t, std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::uint32_t, std::shared_ptr<const ToUnicodeMap>> maps_;
  std::size_t mapEntriesLeft_ = 0;
  std::size_t widthEntriesLeft_ = 0;
  std::size_t formResourceWeight_ = 0;
};

}  // namespace orlamo::documents
