/*
 * Turns Windows-1252 bytes into UTF-8 one byte at a time: each byte becomes a code point, which is
 * then written as one to three UTF-8 bytes.
 */
#include "help/windows_1252.h"

#include <array>
#include <cstdint>

namespace orlamo::help {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// 0x80 to 0x9F: where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,
};

char32_t CodePointOf(unsigned char byte) {
  if (byte == 0) return kReplacement;
  // Only 0x80 to 0x9F need the table; every other nonzero byte is its own code point, as in
  // Latin-1.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

void AppendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string DecodeWindows1252(std::string_view bytes) {
  std::string out;
  // Each byte makes one to three output bytes, so this is only a lower bound.
  out.reserve(bytes.size());
  for (const char byte : bytes) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(byte)));
  return out;
}

}  // namespace orlamo::help
