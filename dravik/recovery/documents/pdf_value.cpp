/*
 * Builds PdfValue trees from lexer tokens by recursive descent. ReadValue takes one token and
 * returns a scalar, joins `N G R` into a reference, or hands a bracket to ReadContainer.
 * ReadContainer calls back into ReadValue for each item. Whenever a token starts no value, the
 * lexer is rewound to it so the caller still sees that operator. Nesting stops at 32 levels, and
 * each container keeps at most 65536 items.
 */
#include "dravik/recovery/documents/pdf_value.h"

namespace orlamo::documents {
namespace {

constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxItems = 1 << 16;

std::optional<PdfValue> ReadValue(PdfLexer &lexer, int depth);

PdfValue ReadContainer(PdfLexer &lexer, int depth, PdfValue::Kind kind) {
  PdfValue value;
  value.kind = kind;
  const PdfTokenType close = kind == PdfValue::Kind::kArray ? PdfTokenType::kArrayClose : PdfTokenType::kDictClose;
  PdfToken token;
  while (true) {
    const std::size_t at = lexer.Position();
    // Closing brackets of the other kind are skipped, so [ ... >> ] still reads as one array.
    if (!lexer.Next(token) || token.type == close) break;
    if (token.type == PdfTokenType::kArrayClose || token.type == PdfTokenType::kDictClose) continue;
    lexer.Seek(at);
    std::optional<PdfValue> item = ReadValue(lexer, depth + 1);
    if (!item) {
      // An operator inside a container: the object is damaged; what was read stays.
      if (lexer.Position() == at) lexer.Next(token);
      // Stopping at endobj or stream keeps a damaged dictionary from swallowing the rest of the
      // object.
      if (token.type == PdfTokenType::kKeyword && (token.text == "endobj" || token.text == "stream")) break;
      continue;
    }
    // Items past the limit are still read, so their bytes are crossed, but they are not kept.
    if (value.items.size() < kMaxItems) value.items.push_back(std::move(*item));
  }
  // A key left without a value is dropped, so items always holds key, value pairs.
  if (kind == PdfValue::Kind::kDict && value.items.size() % 2 != 0) value.items.pop_back();
  return value;
}

std::optional<PdfValue> ReadValue(PdfLexer &lexer, int depth) {
  const std::size_t start = lexer.Position();
  PdfToken token;
  if (!lexer.Next(token)) return std::nullopt;
  PdfValue value;
  switch (token.type) {
    case PdfTokenType::kNumber: {
      value.kind = PdfValue::Kind::kNumber;
      value.number = token.number;
      value.integer = token.integer;
      // Only a non-negative integer can start a reference.
      if (!token.integer || token.number < 0) return value;
      // `N G R` names another object.
      const std::size_t after = lexer.Position();
      PdfToken generation;
      PdfToken keyword;
      if (lexer.Next(generation) && generation.type == PdfTokenType::kNumber && generation.integer &&
          lexer.Next(keyword) && keyword.type == PdfTokenType::kKeyword && keyword.text == "R" &&
          token.number <= 4294967295.0) {
        value.kind = PdfValue::Kind::kRef;
        value.object = static_cast<std::uint32_t>(token.number);
        return value;
      }
      // Not a reference: the tokens read ahead are given back.
      lexer.Seek(after);
      return value;
    }
    case PdfTokenType::kName:
      value.kind = PdfValue::Kind::kName;
      value.text = std::move(token.text);
      return value;
    case PdfTokenType::kString:
      value.kind = PdfValue::Kind::kString;
      value.text = std::move(token.text);
      return value;
    case PdfTokenType::kArrayOpen:
    case PdfTokenType::kDictOpen:
      // At the depth limit only the opening bracket is taken, and a null value stands for the
      // container.
      if (depth >= kMaxDepth) return PdfValue{};
      return ReadContainer(lexer, depth,
                           token.type == PdfTokenType::kArrayOpen ? PdfValue::Kind::kArray : PdfValue::Kind::kDict);
    case PdfTokenType::kKeyword:
      if (token.text == "null" || token.text == "true" || token.text == "false") {
        value.kind = PdfValue::Kind::kKeyword;
        value.text = std::move(token.text);
        return value;
      }
      // Other keywords are operators: the lexer is rewound so the caller sees them.
      lexer.Seek(start);
      return std::nullopt;
    default:
      lexer.Seek(start);
      return std::nullopt;
  }
}

}  // namespace

const PdfValue *PdfValue::Find(std::string_view key) const {
  if (kind != Kind::kDict) return nullptr;
  // Keys sit at even indexes; with a duplicate key the first one wins.
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    if (items[i].IsName(key)) return &items[i + 1];
  }
  return nullptr;
}

std::optional<PdfValue> ReadPdfValue(PdfLexer &lexer) { return ReadValue(lexer, 0); }

PdfValue ParsePdfValue(std::string_view text) {
  PdfLexer lexer(text);
  std::optional<PdfValue> value = ReadPdfValue(lexer);
  return value ? std::move(*value) : PdfValue{};
}

}  // namespace orlamo::documents
