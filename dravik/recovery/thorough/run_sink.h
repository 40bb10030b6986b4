#pragma once
// Where the scanner's kept runs go: started once their verdict is known,
// then their converted bytes, then a summary at their end.

#include <cstdint>
#include <string>
#include <string_view>

namespace orlamo::thorough {

enum class RunEncoding { kAscii, kUtf8, kCp1252, kUtf16Le, kUtf16Be };

std::string_view EncodingName(RunEncoding encoding);

struct RunSummary {
  std::uint64_t offset = 0;  // first byte of the run on the disk
  std::uint64_t end = 0;     // one past its last byte
  RunEncoding encoding = RunEncoding::kAscii;
  bool word = false;  // it held word-processor marks or a lone CR
  std::uint64_t bytesOut = 0;
  std::uint64_t lines = 0;  // line feeds in the output
  std::string preview;      // its first characters as UTF-8, line ends and tabs as spaces
};

class RunSink {
 public:
  virtual ~RunSink() = default;
  // `encoding` is what the run's head shows; the summary has the last word.
  virtual void RunStarted(std::uint64_t offset, RunEncoding encoding) = 0;
  virtual void RunBytes(std::string_view bytes) = 0;
  virtual void RunEnded(const RunSummary &summary) = 0;
};

}  // namespace orlamo::thorough
