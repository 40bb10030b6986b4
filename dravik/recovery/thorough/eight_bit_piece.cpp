#include "dravik/recovery/thorough/eight_bit_piece.h"

#include "dravik/recovery/thorough/byte_classes.h"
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

void EightBitPiece::Begin(std::uint64_t offset, bool snap) {
  open_ = true;
  snapping_ = snap;
  snapHeld_.clear();
  trimHeld_.clear();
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
  lastOffset_ = offset;
  if (snapping_) {
    if (offset % kSectorBytes != 0) {
      snapHeld_.push_back({byte, classes});
      return;
    }
    // The piece reached the next sector: it starts there instead.
    snapping_ = false;
    snapHeld_.clear();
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
  trimHeld_.push_back({byte, classes});
}

void EightBitPiece::CommitHeld() {
  if (trimHeld_.empty()) return;
  for (const Held &h : trimHeld_) Commit(h.byte, h.classes);
  trimHeld_.clear();
}

void EightBitPiece::End(std::uint64_t end, std::uint8_t nextByte) {
  if (!open_) return;
  open_ = false;
  if (snapping_) {
    for (const Held &h : snapHeld_) Commit(h.byte, h.classes);
    snapHeld_.clear();
  }
  const bool trim = nextByte != 0 && sawBreak_ && !trimHeld_.empty() && end - afterLastBreak_ < kEdgeBytes;
  if (trim) {
    trimHeld_.clear();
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
