#pragma once
// The thorough pass's work: the disk read as text runs, each kept run
// written to its own file with an index of where it lay, and the
// documents found on it (office files, PDF, mail ...) read as their
// readers see them, each into a file of its own.

#include <memory>

#include "dravik/recovery/documents/document_scanners.h"
#include "dravik/recovery/runner/pass_work.h"
#include "dravik/recovery/thorough/claimed_run_filter.h"
#include "dravik/recovery/thorough/document_collector.h"
#include "dravik/recovery/thorough/parallel_scanner.h"
#include "dravik/recovery/thorough/run_writer.h"

namespace orlamo::thorough {

class ThoroughWork final : public PassWork {
 public:
  ThoroughWork(PassState &state, bool readDocuments) : state_(state), readDocuments_(readDocuments) {}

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
  bool readDocuments_;
  std::unique_ptr<RunWriter> writer_;
  std::unique_ptr<ClaimedRunFilter> filter_;
  std::unique_ptr<ParallelScanner> scanner_;
  std::unique_ptr<DocumentCollector> collector_;
  std::unique_ptr<documents::DocumentScanners> documents_;
};

}  // namespace orlamo::thorough
