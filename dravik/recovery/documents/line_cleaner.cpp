/*
 * Cleans one raw line of text for a LineSink. EmitCleanLine walks the bytes one UTF-8 sequence at
 * a time, turns each invalid byte into U+FFFD and drops control characters. It then cuts the
 * result at character boundaries into pieces of at most kMaxLineBytes. EmitCleanLatin1Line first
 * widens each byte to UTF-8 and then does the same.
 */
#include "dravik/recovery/documents/line_cleaner.h"

#include <cstdint>
#include <string>

namespace orlamo::documents {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of `text`, 0 if it is
// not one (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t ValidSequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  // The lead bytes C0 and C1 could only start overlong two-byte forms, so they count as invalid.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 needs a second byte from A0 (no overlong three-byte forms), ED one up to 9F (no
    // surrogates), F0 one from 90 (no overlong four-byte forms) and F4 one up to 8F (nothing past
    // U+10FFFF).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the line is invalid.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool IsControl(std::string_view sequence) {
  const auto lead = static_cast<std::uint8_t>(sequence[0]);
  // TAB is the only C0 control kept, and DEL is dropped too.
  if (sequence.size() == 1) return (lead < 0x20 && lead != '\t') || lead == 0x7F;
  // C1 controls, U+0080 to U+009F.
  return sequence.size() == 2 && lead == 0xC2 && static_cast<std::uint8_t>(sequence[1]) < 0xA0;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

void EmitPieces(std::string_view clean, LineSink &lines) {
  while (!clean.empty()) {
    const std::size_t cut = Utf8CutPoint(clean, kMaxLineBytes);
    // A cut of 0 would never advance, so the whole rest is taken instead.
    const std::string_view piece = clean.substr(0, cut == 0 ? clean.size() : cut);
    // Cleaning can leave blank pieces, and these are dropped.
    if (!IsBlank(piece)) lines.Line(piece);
    clean.remove_prefix(piece.size());
  }
}

}  // namespace

std::size_t Utf8CutPoint(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t cut = limit;
  // Back over continuation bytes to the start of the character that the limit splits.
  for (int steps = 0; steps < 4 && cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80; ++steps) --cut;
  // With a limit of 5 over "abcd" followed by C3 A9, text[5] is A9, so the cut is 4 and the
  // two-byte character goes whole into the next piece.
  return cut;
}

void EmitCleanLine(std::string_view raw, LineSink &lines) {
  if (IsBlank(raw)) return;
  std::string clean;
  clean.reserve(raw.size());
  while (!raw.empty()) {
    const std::size_t length = ValidSequenceLength(raw);
    if (length == 0) {
      clean += kReplacement;
      // Each bad byte becomes one U+FFFD, and reading goes on at the next byte.
      raw.remove_prefix(1);
      continue;
    }
    const std::string_view sequence = raw.substr(0, length);
    if (!IsControl(sequence)) clean += sequence;
    raw.remove_prefix(length);
  }
  EmitPieces(clean, lines);
}

void EmitCleanLatin1Line(std::string_view raw, LineSink &lines) {
  std::string utf8;
  utf8.reserve(raw.size() + raw.size() / 4);
  for (const char c : raw) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // Bytes from 0x80 up become two bytes, so 0xE9 gives C3 A9. Bytes 0x80 to 0x9F come out as
      // C1 controls, which EmitCleanLine then drops.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  EmitCleanLine(utf8, lines);
}

}  // namespace orlamo::documents
