#include "dravik/recovery/sector_classifier.h"

#include "dravik/recovery/classifier_byte_masks.h"
#include "dravik/recovery/classifier_edits.h"
#include "dravik/recovery/classifier_mask_rules.h"

namespace orlamo {

using namespace classifier;

namespace {

int NonPrintableIn(const std::uint8_t *bytes, int length) {
  int count = 0;
  for (int i = 0; i < length; ++i) count += IsPrintable(bytes[i]) ? 0 : 1;
  return count;
}

}  // namespace

SectorVerdict SectorClassifier::ClassifySector(const std::uint8_t *sector) {
  work_.Load(sector);
  textLength_ = 0;
  documentLength_ = 0;
  return Decide(sector);
}

// The rules are tried in a fixed order and the first that accepts decides.
// Every counter reads the sector as it came in, so they all work on the
// masks of the unedited bytes; a later rule sees the work area as the word
// rule's strip left it.
SectorVerdict SectorClassifier::Decide(const std::uint8_t *sector) {
  std::uint8_t *work = work_.Data();
  const ByteMasks original = ByteMasks::Build(work);
  // Nothing in a zero sector can pass any rule.
  if (original.nul.IsAll()) return SectorVerdict::kNothing;

  if (CountCrLf(original) >= kMinCrLfPairs) {
    const int length = MeasureTextRun(original);
    if (length != 0) {
      textLength_ = length;
      return SectorVerdict::kText;
    }
  }

  const ByteMasks *current = &original;
  ByteMasks stripped;
  if (CountWordMarks(original) >= kMinWordMarks) {
    StripWordControls(work, sector);
    stripped = ByteMasks::Build(work);
    current = &stripped;
    const int length = MeasureWordRun(stripped, work);
    if (length != 0 && RatioAcceptable((~stripped.printable).CountBelow(length), length)) {
      documentLength_ = length;
      return SectorVerdict::kDocument;
    }
  }

  if (CountWideChars(original) >= kMinWideChars && MayBeWideText(*current)) {
    const int length = CompactWideText(work, kSectorSize);
    // A compaction that keeps nothing has no ratio to judge.
    if (length < 1 || !RatioAcceptable(NonPrintableIn(work, length), length)) return SectorVerdict::kNothing;
    documentLength_ = length;
    return SectorVerdict::kDocument;
  }

  const int length = MeasureGenericRun(*current);
  if (length < 1) return SectorVerdict::kNothing;
  if (current->space.CountBelow(length) == length) return SectorVerdict::kNothing;
  if (!RatioAcceptable((~current->printable).CountBelow(length), length)) return SectorVerdict::kNothing;
  documentLength_ = length;
  return SectorVerdict::kDocument;
}

}  // namespace orlamo
