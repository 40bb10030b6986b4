#pragma once
// PDF objects as values: what a dictionary of a stream, a font or a page
// holds. Nesting and item counts are bounded, so a hostile object costs no
// more than its own bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/recovery/documents/pdf_lexer.h"

namespace orlamo::documents {

struct PdfValue {
  enum class Kind { kNull, kNumber, kName, kString, kRef, kArray, kDict, kKeyword };
  Kind kind = Kind::kNull;
  double number = 0;
  bool integer = false;
  std::string text;             // a name, a string's bytes, a keyword
  std::uint32_t object = 0;     // a reference's object number
  std::vector<PdfValue> items;  // an array's items; a dictionary's keys (names) and values in turn

  bool IsName(std::string_view name) const { return kind == Kind::kName && text == name; }
  // The value under `key` in a dictionary; null when absent or not a dictionary.
  const PdfValue *Find(std::string_view key) const;
};

// Reads one value at the lexer (a reference `N G R` is one value). Nullopt
// at the end of the bytes or at a token that starts no value (a closing
// bracket, an operator).
std::optional<PdfValue> ReadPdfValue(PdfLexer &lexer);

// The value held by `text`, the body of an object; null kind when empty.
PdfValue ParsePdfValue(std::string_view text);

}  // namespace orlamo::documents
