/*
 * Turns 16-bit units into UTF-8 pieces of a RunAssembler run, between Begin and End. A carriage
 * return or a high surrogate may wait across calls, but at most one at a time, because every later
 * unit resolves whatever waits before its own case is chosen. End flushes whatever still waits
 * before closing the run.
 */
#include "dravik/recovery/thorough/wide_run.h"

#include <string>

#include "dravik/recovery/thorough/text_conversion.h"

namespace orlamo::thorough {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::uint32_t kByteOrderMark = 0xFEFF;

bool IsHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void WideRun::Begin(std::uint64_t offset, bool bigEndian) {
  run_.Begin(offset, bigEndian ? RunEncoding::kUtf16Be : RunEncoding::kUtf16Le);
  carriageReturn_ = false;
  highSurrogate_ = 0;
}

void WideRun::Add(std::uint16_t unit) {
  if (carriageReturn_) ResolveCarriageReturn(unit == '\n');
  if (highSurrogate_ != 0 && !IsLowSurrogate(unit)) DropHighSurrogate();
  if (IsHighSurrogate(unit)) {
    highSurrogate_ = unit;
    return;
  }
  if (IsLowSurrogate(unit)) {
    if (highSurrogate_ == 0) {
      // A low surrogate without a high one is kept as the symbol but written as U+FFFD.
      Emit(unit, kReplacement);
      return;
    }
    // E.g. 0xD83D then 0xDE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
    const std::uint32_t codePoint = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00u);
    highSurrogate_ = 0;
    Emit(unit, codePoint);
    return;
  }
  if (unit == '\r') {
    carriageReturn_ = true;
    return;
  }
  if (IsWordMark(unit)) run_.NoteWord();
  Emit(unit, unit);
}

void WideRun::AddPlain(const std::uint8_t *lows, std::size_t length) {
  if (length == 0) return;
  // The first unit is neither a line feed nor a low surrogate.
  if (carriageReturn_) ResolveCarriageReturn(false);
  if (highSurrogate_ != 0) DropHighSurrogate();
  run_.AddPlain(lows, length);
}

void WideRun::Emit(std::uint32_t symbol, std::uint32_t codePoint) {
  const CharacterTraits traits{false, IsLatinLetter(codePoint)};
  // The byte-order mark and 0x1F count as symbols but add no text.
  if (codePoint == kByteOrderMark || codePoint == 0x1F) {
    run_.Add(symbol, traits, "");
    return;
  }
  if (IsLineEndMark(codePoint)) {
    run_.Add(symbol, traits, "\n");
    return;
  }
  std::string out;
  AppendUtf8(out, codePoint == 0x1E ? '-' : codePoint);
  run_.Add(symbol, traits, out);
}

void WideRun::DropHighSurrogate() {
  highSurrogate_ = 0;
  Emit(kReplacement, kReplacement);
}

void WideRun::ResolveCarriageReturn(bool followedByLineFeed) {
  carriageReturn_ = false;
  if (!followedByLineFeed) run_.NoteWord();
  // CR LF keeps "\r" and leaves the LF to be added on its own; a lone CR is written as "\n".
  run_.Add('\r', {}, followedByLineFeed ? "\r" : "\n");
}

void WideRun::End(std::uint64_t end) {
  if (carriageReturn_) ResolveCarriageReturn(false);
  if (highSurrogate_ != 0) DropHighSurrogate();
  run_.End(end);
}

}  // namespace orlamo::thorough
