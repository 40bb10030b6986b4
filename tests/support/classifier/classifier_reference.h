#pragma once
// A plain, step-by-step sector classifier that follows the rules one byte at
// a time. It is slow on purpose: the product classifier is checked against it
// and measured beside it.

#include <cstdint>

#include "dravik/recovery/classifier/classifier_work_area.h"
#include "dravik/recovery/classifier/sector_classifier.h"

namespace orlamo {

class ReferenceClassifier {
 public:
  static constexpr int kSize = classifier::kSectorSize;

  // Same contract as SectorClassifier::ClassifySector.
  SectorVerdict ClassifySector(const std::uint8_t *sector);

  const std::uint8_t *WorkArea() const { return work_.Data(); }
  std::int32_t TextLength() const { return textLength_; }
  std::int32_t DocumentLength() const { return documentLength_; }

 private:
  std::uint8_t W(int i) const { return work_.At(i); }

  SectorVerdict Decide();
  int CountCrLf() const;
  int CountWordMarks() const;
  int CountWideChars() const;
  int MeasureTextRun() const;
  bool IsTextSector();
  void StripWordControls();
  int MeasureWordRun() const;
  bool IsWordSector();
  int CheckWideSector();
  void CompactWideText();
  int MeasureGenericRun();
  int NonPrintableIn(int length) const;

  classifier::WorkArea work_;
  std::int32_t textLength_ = 0;
  std::int32_t documentLength_ = 0;
};

}  // namespace orlamo
