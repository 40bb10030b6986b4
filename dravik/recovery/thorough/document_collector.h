#pragma once
// Where the document readers' text goes in a thorough pass: each
// document's lines are gathered until it ends, then written to its own
// file with its index row; the readers' claims go to the run filter, so
// that their compressed data and syntax are not kept again as runs.

#include <cstdint>
#include <map>
#include <string>

#include "dravik/recovery/documents/document_sink.h"
#include "dravik/recovery/thorough/claimed_run_filter.h"
#include "dravik/recovery/thorough/run_writer.h"

namespace orlamo::thorough {

class DocumentCollector final : public documents::DocumentSink {
 public:
  // The text one document may bring: far more than any document a person
  // writes holds, far less than a forged size may claim.
  static constexpr std::size_t kMostTextBytes = std::size_t{64} << 20;

  DocumentCollector(RunWriter &writer, ClaimedRunFilter &filter) : writer_(writer), filter_(filter) {}

  documents::DocumentId DocumentStarted(std::uint64_t offset, documents::DocumentKind kind) override;
  void DocumentLine(documents::DocumentId id, std::string_view line) override;
  void DocumentEnded(documents::DocumentId id, const documents::DocumentSummary &summary) override;
  void Claimed(std::uint64_t from, std::uint64_t to) override { filter_.Claim(from, to); }

 private:
  struct Open {
    std::string text;
    std::uint64_t lines = 0;
    bool cut = false;  // text past kMostTextBytes was left out
  };

  RunWriter &writer_;
  ClaimedRunFilter &filter_;
  std::map<documents::DocumentId, Open> open_;
  documents::DocumentId next_ = 1;
};

}  // namespace orlamo::thorough
