#pragma once
// A RunSink that keeps what it is given, in order, to hand it on to another
// sink later: a scanning thread records, the thread that owns the output
// replays.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/recovery/thorough/run_sink.h"

namespace orlamo::thorough {

class RecordedRuns final : public RunSink {
 public:
  void RunStarted(std::uint64_t offset, RunEncoding encoding) override;
  void RunBytes(std::string_view bytes) override;
  void RunEnded(const RunSummary &summary) override;

  // Gives `sink` the same calls, bytes of neighbouring RunBytes calls
  // joined into one.
  void ReplayInto(RunSink &sink) const;
  // Forgets every call; the memory stays for the next ones.
  void Clear();

 private:
  enum class Kind : std::uint8_t { kStarted, kBytes, kEnded };
  struct Event {
    Kind kind;
    RunEncoding encoding;        // kStarted
    std::uint64_t value;         // kStarted: offset; kBytes: start in bytes_; kEnded: index in summaries_
    std::uint64_t length;        // kBytes
  };

  std::vector<Event> events_;
  std::string bytes_;
  std::vector<RunSummary> summaries_;
};

}  // namespace orlamo::thorough
