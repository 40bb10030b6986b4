/*
 * Keeps a classified block as pieces that point either into the block's own bytes or into one
 * shared copy buffer. ClassifyBlock copies only the sectors whose kept bytes the classifier
 * rewrote in its work area.
 */
#include "dravik/recovery/classified_block.h"

#include "dravik/disk/drive_descriptor.h"

namespace orlamo {

void ClassifiedBlock::Refer(Kind kind, const std::uint8_t *bytes, std::int32_t length) {
  if (!pieces.empty()) {
    Piece &last = pieces.back();
    // Joins only referred pieces that meet end to end. Two whole 512-byte text sectors at block
    // and block + 512 become one piece of 1024. A 300-byte first piece ends at block + 300, so the
    // next sector starts a new piece, as does a sector after a skipped one.
    if (last.kind == kind && last.inBlock != nullptr && last.inBlock + last.length == bytes) {
      last.length += length;
      return;
    }
  }
  pieces.push_back({kind, length, bytes, 0});
}

void ClassifiedBlock::Copy(Kind kind, const std::uint8_t *bytes, std::int32_t length) {
  // An offset rather than a pointer, since inserting can move the buffer; Bytes adds it to the
  // buffer's address when read.
  pieces.push_back({kind, length, nullptr, static_cast<std::int32_t>(rewritten.size())});
  rewritten.insert(rewritten.end(), bytes, bytes + length);
}

void ClassifyBlock(const std::uint8_t *block, std::uint32_t sectors, SectorClassifier &classifier,
                   ClassifiedBlock &out) {
  out.Clear();
  for (std::uint32_t i = 0; i < sectors; ++i) {
    const std::uint8_t *sector = block + std::size_t{i} * kSectorSize;
    const SectorVerdict verdict = classifier.ClassifySector(sector);
    if (verdict == SectorVerdict::kNothing) continue;
    const bool text = verdict == SectorVerdict::kText;
    const ClassifiedBlock::Kind kind = text ? ClassifiedBlock::Kind::kText : ClassifiedBlock::Kind::kDocument;
    const std::int32_t length = text ? classifier.TextLength() : classifier.DocumentLength();
    // Most kept bytes are the sector's own; only rewritten ones need a copy
    // before the classifier's work area takes the next sector.
    if (classifier.WorkArea() == sector) {
      out.Refer(kind, sector, length);
    } else {
      out.Copy(kind, classifier.WorkArea(), length);
    }
  }
}

}  // namespace orlamo
