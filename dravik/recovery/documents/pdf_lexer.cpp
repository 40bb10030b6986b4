/*
 * Splits PDF syntax into tokens: Next skips white space and percent comments, then picks a reader
 * by the first byte for literal strings, hex strings, names, dictionary and array brackets, or
 * regular words that become numbers or keywords. The position moves past each whole token even
 * when its text is cut to kMaxPdfStringBytes or kMaxWordBytes, so a long token does not shift the
 * ones after it. SkipInlineImage moves the position past inline image data.
 */
#include "dravik/recovery/documents/pdf_lexer.h"

#include <algorithm>
#include <cstdlib>

namespace orlamo::documents {
namespace {

// Names and regular words keep at most this many bytes; the rest of the word is still consumed.
constexpr std::size_t kMaxWordBytes = 256;

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes past the string bound are dropped, while reading goes on to the closing delimiter.
void PushBounded(std::string &out, char c) {
  if (out.size() < kMaxPdfStringBytes) out.push_back(c);
}

// Accepts an optional leading sign, digits and at most one dot: -.5 and 3. are numbers, while a
// lone dot, 1.2.3 and 1e5 are not and become keywords. The copy gives strtod a terminated string;
// a value without a dot is marked integer.
bool ParseNumber(std::string_view word, PdfToken &token) {
  if (word.empty()) return false;
  std::size_t digits = 0;
  std::size_t dots = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++dots;
    } else if (!((c == '-' || c == '+') && i == 0)) {
      return false;
    }
  }
  if (digits == 0 || dots > 1) return false;
  const std::string copy(word);
  token.number = std::strtod(copy.c_str(), nullptr);
  token.integer = dots == 0;
  token.type = PdfTokenType::kNumber;
  return true;
}

}  // namespace

// A NUL byte counts as white space.
bool IsPdfSpace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0; }

bool IsPdfDelimiter(unsigned char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}

void PdfLexer::SkipSpaceAndComments() {
  while (pos_ < data_.size()) {
    const auto c = static_cast<unsigned char>(data_[pos_]);
    if (IsPdfSpace(c)) {
      ++pos_;
    } else if (c == '%') {
      while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
    } else {
      return;
    }
  }
}

bool PdfLexer::Next(PdfToken &token) {
  token.text.clear();
  token.number = 0;
  token.integer = false;
  // Fields are reset first so no value carries over from the previous token.
  SkipSpaceAndComments();
  if (pos_ >= data_.size()) {
    token.type = PdfTokenType::kEnd;
    return false;
  }
  const char c = data_[pos_];
  if (c == '(') {
    ++pos_;
    token.type = PdfTokenType::kString;
    ReadLiteral(token.text);
  } else if (c == '<' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '<') {
    pos_ += 2;
    token.type = PdfTokenType::kDictOpen;
  } else if (c == '<') {
    ++pos_;
    token.type = PdfTokenType::kString;
    ReadHex(token.text);
  } else if (c == '>' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '>') {
    pos_ += 2;
    token.type = PdfTokenType::kDictClose;
  } else if (c == '[') {
    ++pos_;
    token.type = PdfTokenType::kArrayOpen;
  } else if (c == ']') {
    ++pos_;
    token.type = PdfTokenType::kArrayClose;
  } else if (c == '/') {
    ++pos_;
    token.type = PdfTokenType::kName;
    ReadName(token.text);
  } else if (IsPdfDelimiter(static_cast<unsigned char>(c))) {
    // A stray ')' or '>', or a brace of a function: one byte of its own.
    ++pos_;
    token.type = PdfTokenType::kKeyword;
    token.text.assign(1, c);
  } else {
    ReadRegular(token);
  }
  return true;
}

void PdfLexer::ReadLiteral(std::string &out) {
  // Unescaped parentheses nest, so (a(b)c) reads as a(b)c; data ending before they balance keeps
  // what was read.
  std::size_t depth = 1;
  while (pos_ < data_.size()) {
    const char c = data_[pos_++];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return;
    } else if (c == '\r') {
      // An end of line inside the string reads as a single \n.
      if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
      PushBounded(out, '\n');
      continue;
    } else if (c == '\\') {
      // A backslash at the very end of the data stops the string.
      if (pos_ >= data_.size()) return;
      const char e = data_[pos_++];
      switch (e) {
        case 'n':
          PushBounded(out, '\n');
          break;
        case 'r':
          PushBounded(out, '\r');
          break;
        case 't':
          PushBounded(out, '\t');
          break;
        case 'b':
          PushBounded(out, '\b');
          break;
        case 'f':
          PushBounded(out, '\f');
          break;
        // A backslash before an end of line continues the string and adds nothing.
        case '\r':
          if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
          break;
        case '\n':
          break;
        default:
          // Up to three octal digits: \101 gives A, and values over 255 keep their low byte, so
          // \777 gives 0xFF. Any other escaped byte stands for itself, as \( for an open
          // parenthesis.
          if (e >= '0' && e <= '7') {
            int value = e - '0';
            for (int i = 0; i < 2 && pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '7'; ++i) {
              value = value * 8 + (data_[pos_++] - '0');
            }
            PushBounded(out, static_cast<char>(value & 0xFF));
          } else {
            PushBounded(out, e);
          }
      }
      continue;
    }
    PushBounded(out, c);
  }
}

// Non-hex bytes, white space included, are skipped; an odd last digit is padded with zero, so
// <414> gives A and then 0x40.
void PdfLexer::ReadHex(std::string &out) {
  int high = -1;
  while (pos_ < data_.size()) {
    const auto c = static_cast<unsigned char>(data_[pos_++]);
    if (c == '>') break;
    const int value = HexValue(c);
    if (value < 0) continue;
    if (high < 0) {
      high = value;
    } else {
      PushBounded(out, static_cast<char>(high * 16 + value));
      high = -1;
    }
  }
  if (high >= 0) PushBounded(out, static_cast<char>(high * 16));
}

void PdfLexer::ReadName(std::string &out) {
  while (pos_ < data_.size()) {
    const auto c = static_cast<unsigned char>(data_[pos_]);
    if (IsPdfSpace(c) || IsPdfDelimiter(c)) return;
    ++pos_;
    char decoded = static_cast<char>(c);
    // A # followed by two hex digits gives one byte; a # without them stays as it is.
    if (c == '#' && pos_ + 1 < data_.size()) {
      const int high = HexValue(static_cast<unsigned char>(data_[pos_]));
      const int low = HexValue(static_cast<unsigned char>(data_[pos_ + 1]));
      if (high >= 0 && low >= 0) {
        decoded = static_cast<char>(high * 16 + low);
        pos_ += 2;
      }
    }
    if (out.size() < kMaxWordBytes) out.push_back(decoded);
  }
}

void PdfLexer::ReadRegular(PdfToken &token) {
  const std::size_t start = pos_;
  while (pos_ < data_.size()) {
    const auto c = static_cast<unsigned char>(data_[pos_]);
    if (IsPdfSpace(c) || IsPdfDelimiter(c)) break;
    ++pos_;
  }
  // Words longer than kMaxWordBytes are cut before being read as a number or keyword.
  const std::string_view word = data_.substr(start, std::min(pos_ - start, kMaxWordBytes));
  if (ParseNumber(word, token)) return;
  token.type = PdfTokenType::kKeyword;
  token.text.assign(word);
}

void PdfLexer::SkipInlineImage() {
  // The data starts after one white-space byte and ends at white space, EI,
  // and a byte that cannot go on a word.
  if (pos_ < data_.size()) ++pos_;
  // An EI counts only with white space before it and white space, a delimiter or the data end
  // after it; otherwise the search goes on past it, and with no match the rest of the data is
  // consumed.
  while (pos_ + 2 <= data_.size()) {
    const std::size_t at = data_.find("EI", pos_);
    if (at == std::string_view::npos) break;
    const bool before = at > 0 && IsPdfSpace(static_cast<unsigned char>(data_[at - 1]));
    const bool after = at + 2 >= data_.size() || IsPdfSpace(static_cast<unsigned char>(data_[at + 2])) ||
                       IsPdfDelimiter(static_cast<unsigned char>(data_[at + 2]));
    pos_ = at + 2;
    if (before && after) return;
  }
  pos_ = data_.size();
}

}  // namespace orlamo::documents
