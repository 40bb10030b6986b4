#pragma once
// What the classifier kept of one block's sectors, in sector order, ready
// to be appended to the two output files.

#include <cstdint>
#include <vector>

#include "dravik/recovery/classifier/sector_classifier.h"

namespace orlamo {

struct ClassifiedBlock {
  enum class Kind : std::uint8_t { kText, kDocument };
  struct Piece {
    Kind kind;
    std::int32_t length;
    // Kept bytes the classifier left where they were point into the block
    // that was classified; a rewritten piece is copied to `rewritten`.
    const std::uint8_t *inBlock;
    std::int32_t rewrittenAt;
  };

  std::vector<Piece> pieces;            // in sector order
  std::vector<std::uint8_t> rewritten;  // the copied pieces' bytes, back to back

  void Clear() {
    pieces.clear();
    rewritten.clear();
  }
  // Keeps bytes of the classified block, valid as long as the block is.
  // Bytes that go on where the last piece, of the same kind, ended join it.
  void Refer(Kind kind, const std::uint8_t *bytes, std::int32_t length);
  // Keeps a copy of the bytes.
  void Copy(Kind kind, const std::uint8_t *bytes, std::int32_t length);

  const std::uint8_t *Bytes(const Piece &piece) const {
    return piece.inBlock != nullptr ? piece.inBlock : rewritten.data() + piece.rewrittenAt;
  }
};

// Classifies `sectors` sectors of `block` and keeps what they give; the
// result refers to `block`'s bytes.
void ClassifyBlock(const std::uint8_t *block, std::uint32_t sectors, SectorClassifier &classifier,
                   ClassifiedBlock &out);

}  // namespace orlamo
