/*
 * Builds a map from font codes to UTF-8 text out of a ToUnicode CMap's text. Parse reads values
 * through the PDF lexer and keeps them only inside codespace, bfchar and bfrange sections. Once a
 * section's pair or triple is complete, it becomes spaces_ entries or map entries through Add and
 * AddRange. Map keys join a code's value with its byte length. CodeLength later uses the codespace
 * ranges to tell how many bytes of shown text form one code, before Find looks that code up.
 */
#include "dravik/recovery/documents/pdf_to_unicode.h"

#include <optional>

#include "dravik/recovery/documents/pdf_encoding.h"
#include "dravik/recovery/documents/pdf_line.h"
#include "dravik/recovery/documents/pdf_value.h"

namespace orlamo::documents {
namespace {

constexpr std::uint32_t kMaxRangeSpan = 1 << 16;
constexpr std::size_t kMaxCodeBytes = 4;

// Bytes are read big-endian: <0102> gives 0x0102.
std::uint32_t CodeValue(std::string_view bytes) {
  std::uint32_t code = 0;
  for (char c : bytes) code = (code << 8) | static_cast<unsigned char>(c);
  return code;
}

// Putting the length in the high half keeps <01> and <0001> apart, though both have the value 1.
std::uint64_t Key(std::uint32_t code, std::size_t length) { return (static_cast<std::uint64_t>(length) << 32) | code; }

// A destination: a UTF-16BE string, or a glyph name.
std::optional<std::string> Destination(const PdfValue &value) {
  if (value.kind == PdfValue::Kind::kString) return Utf16BeToUtf8(value.text);
  if (value.kind == PdfValue::Kind::kName) {
    const char32_t code = GlyphNameToUnicode(value.text);
    // A glyph name GlyphNameToUnicode answers with 0 maps to nothing.
    if (code == 0) return std::nullopt;
    std::string out;
    AppendUtf8(out, code);
    return out;
  }
  return std::nullopt;
}

bool IsCode(const PdfValue &value) {
  return value.kind == PdfValue::Kind::kString && !value.text.empty() && value.text.size() <= kMaxCodeBytes;
}

}  // namespace

std::string Utf16BeToUtf8(std::string_view bytes) {
  std::string out;
  // A trailing odd byte is dropped. A high surrogate joins a following low one: D83D DE00 gives
  // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Any other unit goes to AppendUtf8 as it is.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t unit = (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, unit);
  }
  return out;
}

void ToUnicodeMap::Add(std::uint32_t code, std::size_t length, std::string text) {
  // Once the map holds maxEntries_ entries, even a replacement for an existing code is dropped;
  // before that, a later entry for the same code wins.
  if (map_.size() >= maxEntries_) return;
  map_[Key(code, length)] = std::move(text);
}

void ToUnicodeMap::AddRange(std::string_view low, std::string_view high, std::string_view first) {
  const std::uint32_t from = CodeValue(low);
  const std::uint32_t to = CodeValue(high);
  // A range spanning 65536 codes or more is dropped whole, and the destination needs at least one
  // UTF-16 unit to count up from.
  if (to < from || to - from >= kMaxRangeSpan || first.size() < 2) return;
  // The last UTF-16 unit counts up along the range.
  std::string dest(first);
  // <20> <22> <0041> maps 0x20 to A, 0x21 to B and 0x22 to C. Breaking at code == to before the
  // increment keeps a range ending at 0xFFFFFFFF from wrapping around.
  for (std::uint32_t code = from; map_.size() < maxEntries_; ++code) {
    Add(code, low.size(), Utf16BeToUtf8(dest));
    if (code == to) break;
    const std::size_t last = dest.size() - 1;
    // The carry past the last unit is lost: FFFF plus one becomes 0000.
    const unsigned value =
        ((static_cast<unsigned char>(dest[last - 1]) << 8) | static_cast<unsigned char>(dest[last])) + 1;
    dest[last - 1] = static_cast<char>((value >> 8) & 0xFF);
    dest[last] = static_cast<char>(value & 0xFF);
  }
}

ToUnicodeMap ToUnicodeMap::Parse(std::string_view cmap, std::size_t maxEntries) {
  ToUnicodeMap result;
  result.maxEntries_ = maxEntries;
  PdfLexer lexer(cmap);
  enum class Section { kNone, kSpace, kChar, kRange } section = Section::kNone;
  std::vector<PdfValue> args;
  PdfToken token;
  while (true) {
    // Non-keyword tokens are rewound and read again as whole values, so strings, arrays and names
    // arrive as PdfValue.
    const std::size_t at = lexer.Position();
    if (!lexer.Next(token)) break;
    if (token.type != PdfTokenType::kKeyword) {
      lexer.Seek(at);
      std::optional<PdfValue> value = ReadPdfValue(lexer);
      if (!value) {
        // A token that starts no value, such as a stray closing bracket, is skipped so the loop
        // moves on.
        lexer.Next(token);
        continue;
      }
      if (section == Section::kNone) continue;
      args.push_back(std::move(*value));
    } else if (token.text == "begincodespacerange") {
      section = Section::kSpace;
    } else if (token.text == "beginbfchar") {
      section = Section::kChar;
    } else if (token.text == "beginbfrange") {
      section = Section::kRange;
    } else if (token.text.starts_with("end")) {
      section = Section::kNone;
      args.clear();
    }
    // Arguments are used as soon as a pair (codespace, bfchar) or a triple (bfrange) is complete.
    if (section == Section::kSpace && args.size() == 2) {
      if (IsCode(args[0]) && args[0].text.size() == args[1].text.size()) {
        result.spaces_.push_back({args[0].text.size(), CodeValue(args[0].text), CodeValue(args[1].text)});
      }
      args.clear();
    } else if (section == Section::kChar && args.size() == 2) {
      std::optional<std::string> dest = Destination(args[1]);
      if (IsCode(args[0]) && dest) result.Add(CodeValue(args[0].text), args[0].text.size(), std::move(*dest));
      args.clear();
    } else if (section == Section::kRange && args.size() == 3) {
      if (IsCode(args[0]) && IsCode(args[1]) && args[0].text.size() == args[1].text.size()) {
        if (args[2].kind == PdfValue::Kind::kString) {
          result.AddRange(args[0].text, args[1].text, args[2].text);
        } else if (args[2].kind == PdfValue::Kind::kArray) {
          std::uint32_t code = CodeValue(args[0].text);
          const std::uint32_t last = CodeValue(args[1].text);
          for (const PdfValue &item : args[2].items) {
            if (code > last) break;
            if (std::optional<std::string> dest = Destination(item)) {
              result.Add(code, args[0].text.size(), std::move(*dest));
            }
            ++code;
          }
        }
      }
      args.clear();
    }
  }
  return result;
}

std::size_t ToUnicodeMap::CodeLength(std::string_view bytes, std::size_t fallback) const {
  // Shortest length first: with spaces <00>-<80> and <8140>-<9FFC>, the bytes 81 40 fail as one
  // byte (0x81) and match as two.
  for (std::size_t length = 1; length <= kMaxCodeBytes && length <= bytes.size(); ++length) {
    const std::uint32_t code = CodeValue(bytes.substr(0, length));
    for (const Space &space : spaces_) {
      if (space.length == length && code >= space.low && code <= space.high) return length;
    }
  }
  return fallback;
}

const std::string *ToUnicodeMap::Find(std::uint32_t code, std::size_t length) const {
  const auto found = map_.find(Key(code, length));
  return found == map_.end() ? nullptr : &found->second;
}

}  // namespace orlamo::documents
