/*
 * Turns raw bytes into one line of text: DecodeOne reads each UTF-8 sequence or maps a bad byte to
 * U+FFFD, IsControl drops control characters, and CleanPdfLine squeezes and trims spaces while
 * capping the UTF-8 it writes.
 */
#include "dravik/recovery/documents/pdf_line.h"

#include <algorithm>

namespace orlamo::documents {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`; `length` is how many bytes it took
// (1 for a bad byte, which then stands for U+FFFD).
char32_t DecodeOne(std::string_view text, std::size_t pos, std::size_t &length) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t need = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  // The last continuation byte, at pos + need, must lie inside the text; a sequence cut by the end
  // yields U+FFFD and uses only its lead byte.
  if (pos + need >= text.size()) return kReplacement;
  for (std::size_t i = 1; i <= need; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    code = (code << 6) | (next & 0x3F);
  }
  // Rejects overlong forms (E0 80 80 decodes to 0, below its least of 0x800), values past U+10FFFF
  // and UTF-16 surrogates.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
  length = need + 1;
  return code;
}

bool IsControl(char32_t code) { return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F); }

}  // namespace

std::string CleanPdfLine(std::string_view raw) {
  std::string out;
  out.reserve(std::min(raw.size(), kMaxPdfLineBytes));
  std::size_t pos = 0;
  while (pos < raw.size()) {
    std::size_t length = 1;
    const char32_t code = DecodeOne(raw, pos, length);
    pos += length;
    if (IsControl(code)) continue;
    // Spaces are dropped at the start and after another space, so "a   b" becomes "a b"; tabs are
    // kept and are not squeezed.
    if (code == ' ' && (out.empty() || out.back() == ' ')) continue;
    std::string encoded;
    AppendUtf8(encoded, code);
    if (out.size() + encoded.size() > kMaxPdfLineBytes) break;
    out += encoded;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  // A tab can still lead, since only spaces were skipped at the start: "\tA b" comes out as "A b".
  const std::size_t first = out.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : out.substr(first);
}

}  // namespace orlamo::documents
