#pragma once
// The classic passes' work: every sector judged on its own bytes, the text
// appended to recoveredtxt.txt and the rest to recoveredword.doc.

#include "dravik/recovery/recovery_output.h"
#include "dravik/recovery/runner/pass_work.h"

namespace orlamo {

// Sectors a range pass reads past its range, so text that runs on past a
// partition's last sector is not cut off.
constexpr std::uint64_t kClassicOverrun = 120;

class ClassicWork final : public PassWork {
 public:
  // What becomes of a block the disk failed inside: the whole-disk pass
  // skips it, the range pass classifies what arrived (zeros for the rest).
  enum class FailedBlockUse { kSkipped, kClassified };

  ClassicWork(PassState &state, PassClock writeClock, FailedBlockUse failed, std::uint64_t pastRange)
      : state_(state), output_(state, std::move(writeClock)), failed_(failed), pastRange_(pastRange) {}

  ReadPipeline::Stage Stage() const override { return ReadPipeline::Stage::kClassify; }
  FailedBlockReading FailedBlocks() const override { return FailedBlockReading::kUpToTheError; }
  std::uint64_t SectorsPastRange() const override { return pastRange_; }

  WorkStart Open(WritableFolder &destination) override;
  bool Take(const PipelineBlock &block, const SectorRange &range) override;
  bool Finish() override;
  void ShowFailure(WindowSide &window) const override;
  bool CanResume() const override { return true; }
  std::optional<std::string> Checkpoint() override;
  bool ResumeFrom(const std::string &output) override;
  std::vector<std::string> StatusLines(int language) const override;
  std::string ReportText(const ReportFacts &facts) const override;

 private:
  PassState &state_;
  RecoveryOutput output_;
  FailedBlockUse failed_;
  std::uint64_t pastRange_;
  struct Resumed {
    std::uint64_t text;
    std::uint64_t document;
  };
  std::optional<Resumed> resume_;
};

}  // namespace orlamo
