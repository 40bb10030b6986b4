#pragma once
// Bytes to characters in a declared code page, one byte at a time, so that
// a character may straddle chunks. UTF-8 that turns out invalid is read
// byte by byte as windows-1252: a page that claims UTF-8 but is not, or
// says nothing, still reads as its writer most likely meant.

#include <cstddef>
#include <cstdint>

#include "dravik/recovery/documents/code_pages.h"

namespace orlamo::documents {

class ByteDecoder {
 public:
  // At most this many characters come out of one Put: the bytes held back
  // by a sequence that broke, and the byte that broke it.
  static constexpr std::size_t kMaxOut = 4;

  explicit ByteDecoder(CodePage page = CodePage::kUtf8) : page_(page) {}

  CodePage Page() const { return page_; }
  // Bytes held back for an unfinished sequence come out in `out`.
  std::size_t SetPage(CodePage page, char32_t *out);
  // The characters that `byte` completes, into `out`; returns how many.
  std::size_t Put(std::uint8_t byte, char32_t *out);
  // An unfinished sequence at the end comes out as windows-1252.
  std::size_t Flush(char32_t *out);

 private:
  bool Continues(std::uint8_t byte) const;

  CodePage page_;
  std::uint8_t held_[4] = {};
  std::size_t heldCount_ = 0;
  std::size_t needed_ = 0;  // length of the sequence under way
  char32_t value_ = 0;
};

}  // namespace orlamo::documents
