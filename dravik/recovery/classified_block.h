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
  };

  std::vector<Piece> pieces;           // one per append, in sector order
  std::vector<std::uint8_t> text;      // the text pieces' bytes, back to back
  std::vector<std::uint8_t> document;  // the document pieces' bytes

  void Clear() {
    pieces.clear();
    text.clear();
    document.clear();
  }
  void AddText(const std::uint8_t *bytes, std::int32_t length);
  void AddDocument(const std::uint8_t *bytes, std::int32_t length);
  int CountPieces(Kind kind) const;
};

// Classifies `sectors` sectors of `block` and keeps what they give.
void ClassifyBlock(const std::uint8_t *block, std::uint32_t sectors, SectorClassifier &classifier,
                   ClassifiedBlock &out);

}  // namespace orlamo
