#pragma once
// Judges one 512-byte sector on its own bytes: plain text, document text or
// nothing, and how many leading bytes of the work area to keep.

#include <array>
#include <cstdint>

namespace orlamo {

enum class SectorVerdict { kNothing, kText, kDocument };

class SectorClassifier {
 public:
  static constexpr int kSize = 512;

  // Copies the sector into the work area and classifies it. For kText keep
  // WorkArea()[0 .. TextLength()), for kDocument WorkArea()[0 .. DocumentLength()).
  SectorVerdict ClassifySector(const std::uint8_t *sector);

  const std::uint8_t *WorkArea() const { return work_.data(); }
  std::int32_t TextLength() const { return textLength_; }
  std::int32_t DocumentLength() const { return documentLength_; }

 private:
  std::array<std::uint8_t, kSize> work_{};
  std::int32_t textLength_ = 0;
  std::int32_t documentLength_ = 0;
};

}  // namespace orlamo
