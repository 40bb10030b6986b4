/*
 * Runs the classifier over each sector of a block, appends the kept leading bytes of its work area
 * to the text or document output, then flushes the block once.
 */
#include "dravik/recovery/sector_sweep.h"

#include "dravik/disk/drive_descriptor.h"

namespace orlamo {

bool SweepBlock(const std::uint8_t *block, std::uint32_t sectors, SectorClassifier &classifier,
                RecoveryOutput &output) {
  for (std::uint32_t i = 0; i < sectors; ++i) {
    // The offset is computed in size_t, so i times the sector size cannot wrap a 32-bit value.
    switch (classifier.ClassifySector(block + std::size_t{i} * kSectorSize)) {
      case SectorVerdict::kText:
        output.AppendText(classifier.WorkArea(), classifier.TextLength());
        break;
      case SectorVerdict::kDocument:
        output.AppendDocument(classifier.WorkArea(), classifier.DocumentLength());
        break;
      case SectorVerdict::kNothing:
        break;
    }
  }
  return output.FlushBlock();
}

}  // namespace orlamo
