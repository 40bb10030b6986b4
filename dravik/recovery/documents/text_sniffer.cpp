#include "dravik/recovery/documents/text_sniffer.h"

#include <cstdint>

namespace orlamo::documents {
namespace {

// The length of the UTF-8 sequence starting with `lead`, 0 for a byte that cannot start one.
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsUtf8(std::string_view head) {
  for (std::size_t at = 0; at < head.size();) {
    const std::size_t length = SequenceLength(static_cast<std::uint8_t>(head[at]));
    if (length == 0) return false;
    if (at + length > head.size()) return true;  // cut at the end of what was looked at
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<std::uint8_t>(head[at + i]) & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

}  // namespace

std::optional<TextEncoding> SniffText(std::string_view head) {
  if (head.empty()) return std::nullopt;
  std::size_t controls = 0;
  for (const char c : head) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0) return std::nullopt;
    if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') || byte == 0x7F) ++controls;
  }
  // Text holds a stray escape or form feed now and then; one control character in fifty is already binary.
  if (controls * 50 > head.size()) return std::nullopt;
  return IsUtf8(head) ? TextEncoding::kUtf8 : TextEncoding::kLatin1;
}

}  // namespace orlamo::documents
