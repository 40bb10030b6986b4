#pragma once
// A RunSink that keeps every run it is given, and the disks the scanner's
// tests are made of.

#include <cstdint>
#include <random>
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

inline const std::string kLine = "The survey of the north field is finished and the report is attached.\n";

inline std::string Lines(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += kLine;
  return out;
}

inline std::string Zeros(std::size_t n) { return std::string(n, '\0'); }

// A mixed disk: runs of every kind, long ones past the head and the
// window, random bytes, zeros and a structure sector.
inline std::string MixedDisk() {
  std::mt19937 random(7);
  std::string disk;
  const std::string accents = "Caf\xE9 \xE0 la gare, fran\xC3\xA7" "ais et d\xE9j\xC3\xA0 vu.\r\n";
  const std::string longSequences = "Le menu co\xC3\xBBte 12 \xE2\x82\xAC, le dessert \xF0\x9F\x98\x80 aussi.\n";
  for (int block = 0; block < 40; ++block) {
    switch (block % 6) {
      case 0: disk += Lines(3 + block * 7); break;
      case 1: disk += Wide(Lines(2 + block), block % 4 == 1); break;
      case 2:
        for (int i = 0; i < 700 + block * 13; ++i) disk += static_cast<char>(random() & 0xFF);
        break;
      case 3: disk += Zeros(1000 + block * 3); break;
      case 4:
        for (int i = 0; i < 20 + block; ++i) disk += i % 3 == 0 ? longSequences : accents;
        disk += "\x01";
        break;
      case 5: disk += "\x03" + Wide(Lines(100), false) + Lines(80); break;
    }
  }
  disk += Lines(1000);
  return disk;
}

}  // namespace orlamo::thorough::testing
