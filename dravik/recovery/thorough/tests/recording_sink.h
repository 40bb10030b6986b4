#pragma once
// A RunSink that keeps every run it is given, for the scanner's tests.

#include <cstdint>
#include <string>
#include <vector>

#include "dravik/recovery/thorough/run_sink.h"
#include "dravik/recovery/thorough/thorough_scanner.h"

namespace orlamo::thorough::testing {

struct RecordedRun {
  RunSummary summary;
  std::string text;
  RunEncoding startedAs = RunEncoding::kAscii;
};

class RecordingSink final : public RunSink {
 public:
  void RunStarted(std::uint64_t offset, RunEncoding encoding) override {
    runs.push_back({});
    runs.back().summary.offset = offset;
    runs.back().startedAs = encoding;
  }
  void RunBytes(std::string_view bytes) override { runs.back().text.append(bytes); }
  void RunEnded(const RunSummary &summary) override { runs.back().summary = summary; }

  std::vector<RecordedRun> runs;
};

// Scans `disk` from `offset` on in chunks of `chunk` bytes.
inline std::vector<RecordedRun> Scan(const std::string &disk, std::size_t chunk = 4096, std::uint64_t offset = 0) {
  RecordingSink sink;
  ThoroughScanner scanner(sink);
  const auto *bytes = reinterpret_cast<const std::uint8_t *>(disk.data());
  for (std::size_t at = 0; at < disk.size(); at += chunk)
    scanner.Feed(offset + at, bytes + at, std::min(chunk, disk.size() - at));
  scanner.Finish();
  return sink.runs;
}

// 16-bit text from Latin-1 text, in either byte order.
inline std::string Wide(const std::string &latin1, bool bigEndian = false) {
  std::string out;
  for (unsigned char c : latin1) {
    if (bigEndian) out += '\0';
    out += static_cast<char>(c);
    if (!bigEndian) out += '\0';
  }
  return out;
}

// Places `text` at `at` in a disk of zeros `size` bytes long.
inline void Put(std::string &disk, std::size_t at, const std::string &text) { disk.replace(at, text.size(), text); }

}  // namespace orlamo::thorough::testing
