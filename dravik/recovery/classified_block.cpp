#include "dravik/recovery/classified_block.h"

#include "dravik/disk/drive_descriptor.h"

namespace orlamo {

void ClassifiedBlock::AddText(const std::uint8_t *bytes, std::int32_t length) {
  pieces.push_back({Kind::kText, length});
  if (length > 0) text.insert(text.end(), bytes, bytes + length);
}

void ClassifiedBlock::AddDocument(const std::uint8_t *bytes, std::int32_t length) {
  pieces.push_back({Kind::kDocument, length});
  if (length > 0) document.insert(document.end(), bytes, bytes + length);
}

int ClassifiedBlock::CountPieces(Kind kind) const {
  int n = 0;
  for (const Piece &p : pieces) n += p.kind == kind;
  return n;
}

void ClassifyBlock(const std::uint8_t *block, std::uint32_t sectors, SectorClassifier &classifier,
                   ClassifiedBlock &out) {
  out.Clear();
  for (std::uint32_t i = 0; i < sectors; ++i) {
    switch (classifier.ClassifySector(block + std::size_t{i} * kSectorSize)) {
      case SectorVerdict::kText:
        out.AddText(classifier.WorkArea(), classifier.TextLength());
        break;
      case SectorVerdict::kDocument:
        out.AddDocument(classifier.WorkArea(), classifier.DocumentLength());
        break;
      case SectorVerdict::kNothing:
        break;
    }
  }
}

}  // namespace orlamo
