#pragma once
// The thorough pass's work: the disk read as text runs, each kept run
// written to its own file with an index of where it lay.

#include <memory>

#include "dravik/recovery/runner/pass_work.h"
#include "dravik/recovery/thorough/parallel_scanner.h"
#include "dravik/recovery/thorough/run_writer.h"

namespace orlamo::thorough {

class ThoroughWork final : public PassWork {
 public:
  explicit ThoroughWork(PassState &state) : state_(state) {}

  ReadPipeline::Stage Stage() const override { return ReadPipeline::Stage::kRawOnly; }
  FailedBlockReading FailedBlocks() const override { return FailedBlockReading::kEverySector; }

  WorkStart Open(WritableFolder &destination) override;
  bool Take(const PipelineBlock &block, const SectorRange &range) override;
  bool Finish() override;
  void ShowFailure(WindowSide &window) const override;
  std::vector<std::string> StatusLines(int language) const override;
  std::string ReportText(const ReportFacts &facts) const override;

 private:
  PassState &state_;
  std::unique_ptr<RunWriter> writer_;
  std::unique_ptr<ParallelScanner> scanner_;
};

}  // namespace orlamo::thorough
