// Fuzz entry point for the thorough scanner. The first two bytes choose a
// chunk size and where on the disk the rest lies; the rest is scanned once
// whole, once in those chunks and once by the parallel scanner cut into
// small segments, and all must give the same runs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dravik/recovery/thorough/parallel_scanner.h"
#include "dravik/recovery/thorough/run_sink.h"
#include "dravik/recovery/thorough/thorough_scanner.h"

namespace {

using orlamo::thorough::RunEncoding;
using orlamo::thorough::RunSummary;

// Everything a run gives, flattened for comparison.
class FlatSink final : public orlamo::thorough::RunSink {
 public:
  void RunStarted(std::uint64_t offset, RunEncoding encoding) override {
    out += "start " + std::to_string(offset) + " " + std::to_string(static_cast<int>(encoding)) + "\n";
  }
  void RunBytes(std::string_view bytes) override { out.append(bytes); }
  void RunEnded(const RunSummary &s) override {
    out += "\nend " + std::to_string(s.offset) + "-" + std::to_string(s.end) + " " + std::to_string(s.bytesOut) +
           " " + std::to_string(s.lines) + " " + s.preview + "\n";
    // A run never ends before it starts, and says how much it wrote.
    if (s.end <= s.offset) std::abort();
  }
  std::string out;
};

template <typename Scanner>
std::string Scan(const std::uint8_t *data, std::size_t size, std::uint64_t offset, std::size_t chunk,
                 Scanner &scanner, FlatSink &sink) {
  for (std::size_t at = 0; at < size; at += chunk)
    scanner.Feed(offset + at, data + at, std::min(chunk, size - at));
  scanner.Finish();
  return sink.out;
}

std::string Scan(const std::uint8_t *data, std::size_t size, std::uint64_t offset, std::size_t chunk) {
  FlatSink sink;
  orlamo::thorough::ThoroughScanner scanner(sink);
  return Scan(data, size, offset, chunk, scanner, sink);
}

std::string ScanInParallel(const std::uint8_t *data, std::size_t size, std::uint64_t offset, std::size_t chunk) {
  FlatSink sink;
  orlamo::thorough::ParallelScanner scanner(sink, 2, {512, 1024});
  return Scan(data, size, offset, chunk, scanner, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t chunk = 1 + std::size_t{data[0]} * 3;
  // Offsets near a sector's end and far into the disk.
  const std::uint64_t offset = (std::uint64_t{data[1]} << 33) + 512 * (data[1] & 7);
  const std::string whole = Scan(data + 2, size - 2, offset, size);
  if (Scan(data + 2, size - 2, offset, chunk) != whole) std::abort();
  if (ScanInParallel(data + 2, size - 2, offset, chunk) != whole) std::abort();
  return 0;
}
