#include "dravik/recovery/thorough/eight_bit_piece.h"

#include <algorithm>

#include "dravik/recovery/thorough/byte_classes.h"
#include "dravik/recovery/thorough/plain_stretch.h"
#include "dravik/recovery/thorough/structure_sector.h"
#include "dravik/recovery/thorough/text_conversion.h"

namespace orlamo::thorough {
namespace {

// A piece that starts this close to a sector's end after other bytes is
// likely the tail of something else glued to the text of the next sector.
// Likewise a last line this short after a break is taken for such a tail.
constexpr std::size_t kEdgeBytes = 32;
constexpr std::uint32_t kSeedRow = 16;

std::string_view OneByte(const std::uint8_t &byte) { return {reinterpret_cast<const char *>(&byte), 1}; }

}  // namespace

void EightBitPiece::Held::Clear() {
  bytes.clear();
  classes.clear();
}

void EightBitPiece::Held::Append(std::uint8_t byte, std::uint8_t byteClasses) {
  bytes.push_back(byte);
  classes.push_back(byteClasses);
}

void EightBitPiece::Held::AppendPlain(const std::uint8_t *plain, std::size_t length) {
  bytes.insert(bytes.end(), plain, plain + length);
  const std::size_t at = classes.size();
  classes.resize(at + length);
  for (std::size_t k = 0; k < length; ++k) classes[at + k] = kFirstClasses[plain[k]];
}

void EightBitPiece::Begin(std::uint64_t offset, bool snap) {
  open_ = true;
  snapping_ = snap;
  snapHeld_.Clear();
  trimHeld_.Clear();
  sawBreak_ = false;
  afterLastBreak_ = offset;
  committedBytes_ = 0;
  seedRow_ = 0;
  carriageReturn_ = false;
  sequenceLeft_ = 0;
  sequence_.clear();
  run_.Begin(offset, RunEncoding::kAscii);
}

void EightBitPiece::Add(std::uint64_t offset, std::uint8_t byte, std::uint8_t classes) {
  if (snapping_) {
    if (offset % kSectorBytes != 0) {
      snapHeld_.Append(byte, classes);
      return;
    }
    // The piece reached the next sector: it starts there instead.
    snapping_ = false;
    snapHeld_.Clear();
    run_.Begin(offset, RunEncoding::kAscii);
    afterLastBreak_ = offset;
  }
  if (IsLineBreak(byte)) {
    CommitHeld();
    Commit(byte, classes);
    sawBreak_ = true;
    afterLastBreak_ = offset + 1;
    return;
  }
  // Only a last line shorter than kEdgeBytes can be trimmed.
  if (!sawBreak_ || offset - afterLastBreak_ >= kEdgeBytes) {
    CommitHeld();
    Commit(byte, classes);
    return;
  }
  trimHeld_.Append(byte, classes);
}

void EightBitPiece::AddPlain(std::uint64_t offset, const std::uint8_t *bytes, std::size_t length) {
  if (length == 0) return;
  // A snapping piece waits for the sector's end byte by byte; it is rare.
  if (snapping_) {
    for (std::size_t k = 0; k < length; ++k) Add(offset + k, bytes[k], kFirstClasses[bytes[k]]);
    return;
  }
  // The first bytes of a short last line wait for the trim; past them the
  // line is long enough to stay.
  std::size_t held = 0;
  if (sawBreak_ && offset - afterLastBreak_ < kEdgeBytes)
    held = std::min<std::size_t>(length, static_cast<std::size_t>(afterLastBreak_ + kEdgeBytes - offset));
  trimHeld_.AppendPlain(bytes, held);
  if (held == length) return;
  CommitHeld();
  CommitPlain(bytes + held, length - held);
}

void EightBitPiece::CommitHeld() {
  if (trimHeld_.Empty()) return;
  CommitAll(trimHeld_);
  trimHeld_.Clear();
}

void EightBitPiece::CommitAll(const Held &held) {
  const std::size_t size = held.bytes.size();
  for (std::size_t k = 0; k < size;) {
    const std::size_t plain = PlainStretch(held.bytes.data() + k, size - k);
    if (plain > 0) {
      CommitPlain(held.bytes.data() + k, plain);
      k += plain;
      continue;
    }
    Commit(held.bytes[k], held.classes[k]);
    ++k;
  }
}

// Plain bytes are seed bytes, no line feed (a CR before them was lone) and
// characters of their own.
void EightBitPiece::CommitPlain(const std::uint8_t *bytes, std::size_t length) {
  if (committedBytes_ < kHeadCharacters) {
    const auto counted = static_cast<std::uint32_t>(std::min<std::size_t>(length, kHeadCharacters - committedBytes_));
    seedRow_ += counted;
    if (seedRow_ >= kSeedRow) run_.NoteSeedRow();
    committedBytes_ += counted;
  }
  if (carriageReturn_) ResolveCarriageReturn(false);
  run_.AddPlain(bytes, length);
}

void EightBitPiece::End(std::uint64_t end, std::uint8_t nextByte) {
  if (!open_) return;
  open_ = false;
  if (snapping_) {
    CommitAll(snapHeld_);
    snapHeld_.Clear();
  }
  const bool trim = nextByte != 0 && sawBreak_ && !trimHeld_.Empty() && end - afterLastBreak_ < kEdgeBytes;
  if (trim) {
    trimHeld_.Clear();
    end = afterLastBreak_;
  }
  CommitHeld();
  if (carriageReturn_) ResolveCarriageReturn(false);
  run_.End(end);
}

void EightBitPiece::Commit(std::uint8_t byte, std::uint8_t classes) {
  if (committedBytes_ < kHeadCharacters) {
    seedRow_ = IsSeed(classes) ? seedRow_ + 1 : 0;
    if (seedRow_ >= kSeedRow) run_.NoteSeedRow();
    ++committedBytes_;
  }
  if (carriageReturn_) ResolveCarriageReturn(byte == '\n');
  if (classes & kU8) {
    CommitUtf8(byte);
    return;
  }
  CommitText(byte, classes);
}

void EightBitPiece::CommitUtf8(std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    sequenceLeft_ = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
    codePoint_ = byte & (byte < 0xE0 ? 0x1F : byte < 0xF0 ? 0x0F : 0x07);
    sequence_.assign(1, static_cast<char>(byte));
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  sequence_ += static_cast<char>(byte);
  if (--sequenceLeft_ > 0) return;
  run_.NoteHighByte(true);
  run_.Add(codePoint_, {false, true}, sequence_);
}

void EightBitPiece::CommitText(std::uint8_t byte, std::uint8_t classes) {
  if (byte >= 0x80) {
    run_.NoteHighByte(false);
    std::string shown;
    AppendUtf8(shown, Cp1252CodePoint(byte));
    run_.Add(byte, {(classes & kForeign) != 0, (classes & kCpText) != 0}, OneByte(byte), shown);
    return;
  }
  if (IsWordMark(byte)) run_.NoteWord();
  const CharacterTraits traits{false, (classes & kAlpha) != 0};
  if (byte == '\r') {
    carriageReturn_ = true;
    return;
  }
  if (IsLineEndMark(byte)) {
    run_.Add(byte, traits, "\n");
  } else if (byte == 0x1E) {
    run_.Add(byte, traits, "-");
  } else if (byte == 0x1F) {
    run_.Add(byte, traits, "");
  } else {
    run_.Add(byte, traits, OneByte(byte));
  }
}

void EightBitPiece::ResolveCarriageReturn(bool followedByLineFeed) {
  carriageReturn_ = false;
  if (followedByLineFeed) {
    run_.Add('\r', {}, "\r");
    return;
  }
  run_.NoteWord();
  run_.Add('\r', {}, "\n");
}

}  // namespace orlamo::thorough
