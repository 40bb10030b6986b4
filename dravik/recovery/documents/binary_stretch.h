#pragma once
// Tells when the bytes under a text document stop being text: a document
// cut short by the next file's bytes, or by slack. A control byte now and
// then is tolerated (form feeds, stray escapes); a run where they come
// thick is not.

#include <cstdint>

namespace orlamo::documents {

class BinaryStretch {
 public:
  // True when `byte` ends the text; `cleanEnd` then holds the offset just
  // after the last byte before the stretch began.
  bool Bad(std::uint64_t offset, std::uint8_t byte) {
    const bool control = byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f';
    if (byte == 0) {
      cleanEnd_ = score_ == 0 ? offset : cleanEnd_;
      return true;
    }
    if (control) {
      if (score_ == 0) cleanEnd_ = offset;
      score_ += kControlWeight;
      return score_ > kLimit;
    }
    if (score_ > 0) --score_;
    return false;
  }
  std::uint64_t CleanEnd() const { return cleanEnd_; }
  // No stretch is under way: what was read so far is text.
  bool Calm() const { return score_ == 0; }
  void Reset() { score_ = 0; }

 private:
  static constexpr int kControlWeight = 16;
  static constexpr int kLimit = 96;
  int score_ = 0;
  std::uint64_t cleanEnd_ = 0;
};

}  // namespace orlamo::documents
