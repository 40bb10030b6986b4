#pragma once
// Small conversions shared by the 8-bit and the 16-bit runs.

#include <cstdint>
#include <string>

namespace orlamo::thorough {

// Word-processor marks and page breaks that end a line in the output.
inline bool IsLineEndMark(std::uint32_t c) {
  return c == 0x07 || c == 0x0B || c == 0x0C || c == 0x13 || c == 0x14 || c == 0x15;
}

// A byte or unit after which a line has ended, for the line-end trim.
inline bool IsLineBreak(std::uint32_t c) { return c == '\n' || c == '\r' || IsLineEndMark(c); }

// The marks that make a run a word-processor run.
inline bool IsWordMark(std::uint32_t c) {
  return c == 0x07 || c == 0x0B || c == 0x13 || c == 0x14 || c == 0x15 || c == 0x1E || c == 0x1F;
}

// ASCII and Latin-1 letters, as the 16-bit rules count them.
inline bool IsLatinLetter(std::uint32_t u) {
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7);
}

// Appends the UTF-8 form of a code point (no surrogates expected).
void AppendUtf8(std::string &out, std::uint32_t codePoint);

// The code point a Windows-1252 byte stands for (U+FFFD for the five
// unassigned ones).
std::uint32_t Cp1252CodePoint(std::uint8_t byte);

}  // namespace orlamo::thorough
