#pragma once
// The single-byte code pages that RTF, HTML and e-mail declare, and the
// names and numbers they declare them by.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlamo::documents {

enum class CodePage {
  kUtf8,  // not a single-byte page: read by ByteDecoder, lone bytes as windows-1252
  kWindows1250,
  kWindows1251,
  kWindows1252,
  kWindows1253,
  kWindows1254,
  kWindows1257,
  kIso8859_2,
  kIso8859_15,
  kDos437,
  kDos850,
};

// The character `byte` stands for in `page`; U+FFFD where the page leaves
// the byte undefined. Bytes below 0x80 are ASCII in every page.
char32_t SingleByteChar(CodePage page, std::uint8_t byte);

// A Windows code page number, as RTF's \ansicpg gives it.
std::optional<CodePage> CodePageFromNumber(long number);

// A charset label, as HTML and MIME give it ("utf-8", "ISO-8859-2",
// "windows-1250", "cp1252", "latin1", ...), case and quotes ignored.
std::optional<CodePage> CodePageFromLabel(std::string_view label);

}  // namespace orlamo::documents
