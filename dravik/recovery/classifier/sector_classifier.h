#pragma once
// Judges one 512-byte sector on its own bytes: plain text, document text or
// nothing, and how many leading bytes of the work area to keep.

#include <cstdint>

#include "dravik/recovery/classifier/classifier_work_area.h"

namespace orlamo {

enum class SectorVerdict { kNothing, kText, kDocument };

class SectorClassifier {
 public:
  static constexpr int kSize = classifier::kSectorSize;

  // Classifies the sector. For kText keep WorkArea()[0 .. TextLength()), for
  // kDocument WorkArea()[0 .. DocumentLength()); the kept length is then at
  // least 1 and the other length reads 0. For kNothing both read 0. Some
  // rules rewrite a copy of the sector, so the kept bytes need not be a
  // prefix of the sector.
  SectorVerdict ClassifySector(const std::uint8_t *sector);

  // The 512 bytes as the rules left them: the copy they rewrote, or the
  // caller's sector itself (valid while it is) when none did.
  const std::uint8_t *WorkArea() const { return result_; }
  std::int32_t TextLength() const { return textLength_; }
  std::int32_t DocumentLength() const { return documentLength_; }

 private:
  SectorVerdict Decide(const std::uint8_t *sector);
  std::uint8_t *EditableCopy(const std::uint8_t *sector);

  classifier::WorkArea work_;
  const std::uint8_t *result_ = work_.Data();
  std::int32_t textLength_ = 0;
  std::int32_t documentLength_ = 0;
};

}  // namespace orlamo
