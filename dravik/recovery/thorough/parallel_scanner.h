#pragma once
// The thorough scanner on several cores, with the same runs in the same
// order as one ThoroughScanner fed the same bytes. The bytes are cut into
// segments at quiet points (quiet_point.h), found in most sectors of zeros
// or binary data. A segment with no quiet point (a long stretch of text)
// is cut anyway and its lane goes on with the next one.
// The runs are handed to the sink on the calling thread, in disk order.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "dravik/recovery/thorough/run_sink.h"
#include "dravik/recovery/thorough/scan_lane.h"

namespace orlamo::thorough {

class ParallelScanner {
 public:
  struct Sizes {
    // A segment is cut at the first quiet point past `least` bytes, and
    // at `most` bytes when there is none.
    std::size_t least = std::size_t{1} << 20;
    std::size_t most = std::size_t{2} << 20;
  };

  ParallelScanner(RunSink &sink, unsigned lanes, Sizes sizes);
  explicit ParallelScanner(RunSink &sink) : ParallelScanner(sink, DefaultLanes(), Sizes{}) {}
  ParallelScanner(const ParallelScanner &) = delete;
  ParallelScanner &operator=(const ParallelScanner &) = delete;

  // As ThoroughScanner::Feed; runs already scanned reach the sink.
  void Feed(std::uint64_t offset, const std::uint8_t *bytes, std::size_t length);
  // Scans the rest, ends every run and hands all to the sink.
  void Finish();

  // One lane per core, at most four: two segments per lane are in flight,
  // each up to `most` bytes and their runs, and memory stays within a few
  // tens of MiB.
  static unsigned DefaultLanes();

 private:
  void CutSegments();
  std::size_t QuietCut();
  void Submit(std::size_t length, bool endsRuns);
  void ReplayFront();
  void ReplayScanned();
  std::shared_ptr<ScanSegment> SpareSegment();

  RunSink &sink_;
  Sizes sizes_;
  std::size_t mostInFlight_;
  std::mutex mutex_;
  std::condition_variable scanned_;
  std::vector<std::unique_ptr<ScanLane>> lanes_;
  std::deque<std::shared_ptr<ScanSegment>> inFlight_;  // in disk order
  // Segments written out, kept with their memory: fresh memory for every
  // segment costs more in page faults than the scan itself.
  std::vector<std::shared_ptr<ScanSegment>> spare_;

  std::vector<std::uint8_t> pending_;  // bytes in no segment yet, from pendingOffset_ on
  std::uint64_t pendingOffset_ = 0;
  std::size_t searched_ = 0;           // how far pending_ was looked through for a quiet point
  bool chainOpen_ = false;             // the last segment left its runs open on lane_
  std::size_t lane_ = 0;
};

}  // namespace orlamo::thorough
