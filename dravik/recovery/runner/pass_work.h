#pragma once
// What one kind of pass does with the blocks the runner reads: the classic
// passes judge sectors into two files, the thorough pass scans text runs
// into files of their own. Everything else (the selection, the start
// question, the destination, reading, Stop, the status box, the checkpoint
// and the closing report) is the runner's, once for all.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dravik/recovery/pass_context.h"
#include "dravik/recovery/read_pipeline.h"
#include "dravik/recovery/runner/sector_range.h"
#include "platform/writable_folder.h"

namespace orlamo {

// How a pass's output may start.
enum class WorkStart {
  kReady,
  kBusy,     // another pass writes into the destination
  kRefused,  // something in the destination is not the pass's to write into: left alone
  kFailed,
};

// What the closing report is made of, besides the work's own totals.
struct ReportFacts {
  bool completed = false;  // the whole range was read: the only case that says "completed"
  std::string folder;      // the destination, ending with a separator
  int language = 1;
};

class PassWork {
 public:
  virtual ~PassWork() = default;

  // How the runner reads for it: blocks classified or raw, and what is
  // read of a block that failed.
  virtual ReadPipeline::Stage Stage() const = 0;
  virtual FailedBlockReading FailedBlocks() const = 0;
  // Sectors read past the end of a range that is not the whole disk.
  virtual std::uint64_t SectorsPastRange() const { return 0; }

  // Opens the output in the destination; on anything but kReady the
  // runner shows ShowFailure's message.
  virtual WorkStart Open(WritableFolder &destination) = 0;
  // One block in disk order, of the range being read. False once the
  // output failed: the pass ends.
  virtual bool Take(const PipelineBlock &block, const SectorRange &range) = 0;
  // Ends the output; false when that failed.
  virtual bool Finish() = 0;
  // Why the output could not be opened or written, as a message.
  virtual void ShowFailure(WindowSide &window) const = 0;

  // Going on where an interrupted pass stopped. Checkpoint writes all the
  // work holds and says what its output then is, for the map; ResumeFrom,
  // before Open, makes Open take the output back to such a state instead
  // of emptying it (false when `output` is none of this work's).
  virtual bool CanResume() const { return false; }
  virtual std::optional<std::string> Checkpoint() { return std::nullopt; }
  virtual bool ResumeFrom(const std::string &) { return false; }

  // The status box's lines of this work (kilobytes saved, runs saved).
  virtual std::vector<std::string> StatusLines(int language) const = 0;
  virtual std::string ReportText(const ReportFacts &facts) const = 0;
};

}  // namespace orlamo
