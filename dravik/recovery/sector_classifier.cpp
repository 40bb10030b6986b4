#include "dravik/recovery/sector_classifier.h"

#include <cstring>

namespace orlamo {

SectorVerdict SectorClassifier::ClassifySector(const std::uint8_t *sector) {
  std::memcpy(work_.data(), sector, kSize);
  return SectorVerdict::kNothing;
}

}  // namespace orlamo
