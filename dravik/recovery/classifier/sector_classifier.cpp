#include "dravik/recovery/classifier/sector_classifier.h"

#include <cstring>

#include "dravik/recovery/classifier/classifier_byte_masks.h"
#include "dravik/recovery/classifier/classifier_edits.h"
#include "dravik/recovery/classifier/classifier_mask_rules.h"

namespace orlamo {

using namespace classifier;

namespace {

bool AllSpaces(const std::uint8_t *bytes, int length) {
  for (int i = 0; i < length; ++i) {
    if (bytes[i] != kSpace) return false;
  }
  return true;
}

// The masks of a work area count its non-printable bytes in a few words.
int NonPrintableBelow(const ByteMasks &masks, int length) { return length - masks.printable.CountBelow(length); }

bool AllZero(const std::uint8_t *bytes) {
  std::uint64_t any = 0;
  for (int i = 0; i < kSectorSize; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    any |= word;
  }
  return any == 0;
}

}  // namespace

SectorVerdict SectorClassifier::ClassifySector(const std::uint8_t *sector) {
  textLength_ = 0;
  documentLength_ = 0;
  result_ = sector;
  // Nothing in a zero sector can pass any rule, and disks hold many. Most
  // other sectors show a byte that is not zero in their first eight.
  std::uint64_t head;
  std::memcpy(&head, sector, sizeof head);
  if (head == 0 && AllZero(sector)) return SectorVerdict::kNothing;
  return Decide(sector);
}

// The rules that edit work on a copy; most sectors are judged on the bytes
// as they came, so only those are copied.
std::uint8_t *SectorClassifier::EditableCopy(const std::uint8_t *sector) {
  work_.Load(sector);
  result_ = work_.Data();
  return work_.Data();
}

// The rules are tried in a fixed order and the first that accepts decides.
// Every counter reads the sector as it came in, so they all work on the
// masks of the unedited bytes; a later rule sees the bytes as the word
// rule's strip left them.
SectorVerdict SectorClassifier::Decide(const std::uint8_t *sector) {
  const ByteMasks original = ByteMasks::Build(sector);

  static_assert(kMinCrLfPairs == 1, "HasCrLf looks for one pair");
  if (HasCrLf(original)) {
    const int length = MeasureTextRun(original);
    if (length != 0) {
      textLength_ = length;
      return SectorVerdict::kText;
    }
  }

  const ByteMasks *current = &original;
  ByteMasks stripped;
  if (HasWordMarks(original, sector, kMinWordMarks)) {
    std::uint8_t *work = EditableCopy(sector);
    StripWordControls(work, sector);
    stripped = ByteMasks::Build(work);
    current = &stripped;
    const int length = MeasureWordRun(stripped, work);
    if (length != 0 && RatioAcceptable(NonPrintableBelow(stripped, length), length)) {
      documentLength_ = length;
      return SectorVerdict::kDocument;
    }
  }

  if (HasWideChars(original, kMinWideChars) && MayBeWideText(*current)) {
    // Compaction rewrites the bytes the word rule may already have stripped.
    std::uint8_t *work = result_ == sector ? EditableCopy(sector) : work_.Data();
    const int length = CompactWideText(work, kSize);
    // A compaction that keeps nothing has no ratio to judge.
    if (length < 1 || !RatioAcceptable(CountNonPrintable(work, length), length)) return SectorVerdict::kNothing;
    documentLength_ = length;
    return SectorVerdict::kDocument;
  }

  const int length = MeasureGenericRun(*current);
  if (length < 1) return SectorVerdict::kNothing;
  if (AllSpaces(result_, length)) return SectorVerdict::kNothing;
  if (!RatioAcceptable(NonPrintableBelow(*current, length), length)) return SectorVerdict::kNothing;
  documentLength_ = length;
  return SectorVerdict::kDocument;
}

}  // namespace orlamo
