#pragma once
// Tokens of PDF syntax over bytes held whole (an object's text, an inflated
// stream). Hostile input only costs time in proportion to its size: strings,
// names and keywords are cut at their bounds, never grown past them.

#include <cstddef>
#include <string>
#include <string_view>

namespace orlamo::documents {

// A string longer than this keeps only its first bytes.
inline constexpr std::size_t kMaxPdfStringBytes = 64 * 1024;

enum class PdfTokenType {
  kEnd,
  kNumber,
  kName,    // text without the slash, #xx escapes decoded
  kString,  // literal or hex, its bytes decoded
  kArrayOpen,
  kArrayClose,
  kDictOpen,
  kDictClose,
  kKeyword,  // obj, R, Tj, true, a brace ...
};

struct PdfToken {
  PdfTokenType type = PdfTokenType::kEnd;
  std::string text;
  double number = 0;
  bool integer = false;
};

class PdfLexer {
 public:
  explicit PdfLexer(std::string_view data) : data_(data) {}
  // False at the end of the bytes.
  bool Next(PdfToken &token);
  std::size_t Position() const { return pos_; }
  void Seek(std::size_t pos) { pos_ = pos < data_.size() ? pos : data_.size(); }
  // After an inline image's ID: skips its binary data through EI.
  void SkipInlineImage();

 private:
  void SkipSpaceAndComments();
  void ReadLiteral(std::string &out);
  void ReadHex(std::string &out);
  void ReadName(std::string &out);
  void ReadRegular(PdfToken &token);

  std::string_view data_;
  std::size_t pos_ = 0;
};

bool IsPdfSpace(unsigned char c);
bool IsPdfDelimiter(unsigned char c);

}  // namespace orlamo::documents
