/*
 * Turns bytes into characters one at a time, through a single-byte code page or as UTF-8. In UTF-8
 * mode an incomplete sequence is held until it completes. A byte that cannot continue it makes the
 * held bytes come out one by one as Windows-1252 characters.
 */
#include "dravik/recovery/documents/byte_decoder.h"

namespace orlamo::documents {

std::size_t ByteDecoder::SetPage(CodePage page, char32_t *out) {
  std::size_t count = Flush(out);
  page_ = page;
  return count;
}

std::size_t ByteDecoder::Flush(char32_t *out) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < heldCount_; ++i) out[count++] = SingleByteChar(CodePage::kWindows1252, held_[i]);
  heldCount_ = 0;
  needed_ = 0;
  return count;
}

// The second byte of a sequence has narrower bounds where the first would
// otherwise allow overlong forms, surrogates or values past U+10FFFF.
bool ByteDecoder::Continues(std::uint8_t byte) const {
  if ((byte & 0xC0) != 0x80) return false;
  if (heldCount_ != 1) return true;
  switch (held_[0]) {
    case 0xE0:
      return byte >= 0xA0;
    case 0xED:
      return byte < 0xA0;
    case 0xF0:
      return byte >= 0x90;
    case 0xF4:
      return byte < 0x90;
    default:
      return true;
  }
}

std::size_t ByteDecoder::Put(std::uint8_t byte, char32_t *out) {
  if (page_ != CodePage::kUtf8) {
    out[0] = SingleByteChar(page_, byte);
    return 1;
  }
  std::size_t count = 0;
  if (heldCount_ > 0) {
    if (Continues(byte)) {
      held_[heldCount_++] = byte;
      // Each continuation adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
      value_ = (value_ << 6) | (byte & 0x3F);
      if (heldCount_ < needed_) return 0;
      heldCount_ = 0;
      needed_ = 0;
      out[0] = value_;
      return 1;
    }
    // The held bytes come out before this byte is judged afresh, so out needs room for up to four
    // characters.
    count = Flush(out);
  }
  if (byte < 0x80) {
    out[count++] = byte;
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    needed_ = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    value_ = byte & (byte < 0xE0 ? 0x1F : byte < 0xF0 ? 0x0F : 0x07);
    held_[0] = byte;
    heldCount_ = 1;
  } else {
    out[count++] = SingleByteChar(CodePage::kWindows1252, byte);
  }
  return count;
}

}  // namespace orlamo::documents
