#pragma once
// One kept stretch of 16-bit text on its way to a run: the conversions of
// marks and lone CRs, surrogate pairs decoded, the byte-order mark dropped,
// written as UTF-8.

#include <cstdint>

#include "dravik/recovery/thorough/run_assembler.h"

namespace orlamo::thorough {

class WideRun {
 public:
  explicit WideRun(RunSink &sink) : run_(sink) {}

  bool Open() const { return run_.Open(); }
  void Begin(std::uint64_t offset, bool bigEndian);
  void Add(std::uint16_t unit);
  // Units 00xx with each xx plain (see plain_stretch.h), given by their low bytes.
  void AddPlain(const std::uint8_t *lows, std::size_t length);
  void End(std::uint64_t end);

 private:
  void Emit(std::uint32_t symbol, std::uint32_t codePoint);
  void ResolveCarriageReturn(bool followedByLineFeed);
  void DropHighSurrogate();

  RunAssembler run_;
  bool carriageReturn_ = false;
  std::uint32_t highSurrogate_ = 0;  // 0 when none waits for its pair
};

}  // namespace orlamo::thorough
