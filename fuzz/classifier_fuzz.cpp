// The product classifier against the step-by-step reference on arbitrary
// sectors: the decision and every kept byte must agree. An input shorter
// than a sector is padded with zeros, a longer one is cut.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "tests/support/classifier/classifier_reference.h"
#include "dravik/recovery/classifier/sector_classifier.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace orlamo;
  std::array<std::uint8_t, SectorClassifier::kSize> sector{};
  std::memcpy(sector.data(), data, std::min(size, sector.size()));
  SectorClassifier product;
  ReferenceClassifier reference;
  const SectorVerdict verdict = product.ClassifySector(sector.data());
  FUZZ_CHECK(verdict == reference.ClassifySector(sector.data()));
  FUZZ_CHECK(product.TextLength() == reference.TextLength());
  FUZZ_CHECK(product.DocumentLength() == reference.DocumentLength());
  const std::int32_t kept = verdict == SectorVerdict::kText ? product.TextLength() : product.DocumentLength();
  FUZZ_CHECK(kept >= 0 && kept <= SectorClassifier::kSize);
  FUZZ_CHECK(std::equal(product.WorkArea(), product.WorkArea() + kept, reference.WorkArea()));
  return 0;
}
