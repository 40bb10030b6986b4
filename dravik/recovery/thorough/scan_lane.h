#pragma once
// One scanning thread of the parallel scanner: it scans the segments given
// to it in order with its own ThoroughScanner and records their runs. A
// segment that does not end its runs is followed on the same lane by the
// segment that goes on from it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "dravik/recovery/thorough/recorded_runs.h"
#include "dravik/recovery/thorough/thorough_scanner.h"

namespace orlamo::thorough {

struct ScanSegment {
  std::uint64_t offset = 0;  // disk offset of bytes[0]
  std::vector<std::uint8_t> bytes;
  bool endsRuns = true;      // false: the lane's next segment goes on from here
  RecordedRuns runs;         // the lane's to write until `scanned`
  bool scanned = false;      // guarded by the lane's mutex
};

class ScanLane {
 public:
  // `mutex` guards the queue and every segment's `scanned`; `scanned` is
  // notified each time a segment is done.
  ScanLane(std::mutex &mutex, std::condition_variable &scanned);
  ScanLane(const ScanLane &) = delete;
  ScanLane &operator=(const ScanLane &) = delete;

  void Submit(std::shared_ptr<ScanSegment> segment);

 private:
  // Passes the scanner's runs to the segment being scanned.
  class Forward final : public RunSink {
   public:
    void RunStarted(std::uint64_t offset, RunEncoding encoding) override { to->RunStarted(offset, encoding); }
    void RunBytes(std::string_view bytes) override { to->RunBytes(bytes); }
    void RunEnded(const RunSummary &summary) override { to->RunEnded(summary); }
    RunSink *to = nullptr;
  };

  void Work(std::stop_token stop);
  void Scan(ScanSegment &segment);

  std::mutex &mutex_;
  std::condition_variable &scanned_;
  std::condition_variable_any work_;
  std::deque<std::shared_ptr<ScanSegment>> queue_;
  Forward forward_;
  ThoroughScanner scanner_{forward_};
  // Last: stopped and joined before the members it uses go.
  std::jthread thread_;
};

}  // namespace orlamo::thorough
