/*
 * Makes text fit to print on a terminal. TerminalSafe walks the UTF-8 sequences with DecodeOne,
 * writing kReplacement for each undecodable byte and each control or direction-formatting
 * character, and a space for each tab. TerminalSafeLines applies it line by line so that LF
 * survives.
 */
#include "common/terminal_safe_text.h"

#include <algorithm>

namespace orlamo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at `at` and its code point; 0 when the
// bytes there are not a whole, shortest-form sequence.
std::size_t DecodeOne(std::string_view text, std::size_t at, char32_t &codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 only values
  // past 0x10FFFF, so all of them fail here.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  // Overlong three- and four-byte forms, values past 0x10FFFF and UTF-16 surrogates are refused.
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  codePoint = value;
  return length;
}

}  // namespace

std::string TerminalSafeLines(std::string_view text) {
  std::string safe;
  // Using <= lets a text ending in LF keep that LF, followed by an empty last piece; empty text
  // gives empty output.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    safe += TerminalSafe(text.substr(start, end - start));
    if (end == text.size()) break;
    safe += '\n';
    start = end + 1;
  }
  return safe;
}

bool IsTerminalControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string TerminalSafe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeOne(text, at, codePoint);
    if (length == 0) {
      safe += kReplacement;
      // Only the bad byte is skipped, so decoding picks up again at the next byte.
      ++at;
      continue;
    }
    if (codePoint == '\t') {
      safe += ' ';
    } else if (IsTerminalControl(codePoint)) {
      safe += kReplacement;
    } else {
      safe.append(text.substr(at, length));
    }
    at += length;
  }
  return safe;
}

}  // namespace orlamo
