/*
 * Drives the thorough pass: Open builds a chain of objects on the destination folder, Take feeds
 * each block's bytes through it, and Finish flushes the chain and closes the writer. The RunWriter
 * is shared: the ClaimedRunFilter wraps it, the ParallelScanner writes through the filter, the
 * DocumentCollector holds both, and document scanners sit over the collector only when
 * readDocuments_ is set. Take uses writer_ and scanner_ unchecked, so it needs Open to have
 * returned kReady; the other methods check their pointers first. The writer's counts feed the
 * shared PassState, the status lines and the report.
 */
#include "dravik/recovery/thorough/thorough_work.h"

#include <cstring>

#include "common/count_format.h"
#include "common/format_text.h"
#include "common/message_tables.h"
#include "dravik/recovery/runner/name_refusal_message.h"
#include "dravik/recovery/thorough/block_feed.h"
#include "dravik/recovery/thorough/thorough_pass.h"

namespace orlamo::thorough {

WorkStart ThoroughWork::Open(WritableFolder &destination) {
  // The writer is made before Open is tried, so after a refusal it stays and ShowFailure can still
  // read the refusal and the failed path.
  writer_ = std::make_unique<RunWriter>(destination);
  if (!writer_->Open()) {
    switch (writer_->Refused()) {
      case RunWriter::Refusal::kBusy:
        return WorkStart::kBusy;
      case RunWriter::Refusal::kForeignIndex:
        return WorkStart::kRefused;
      case RunWriter::Refusal::kNone:
        break;
    }
    // A failed Open with no refusal is a plain failure.
    return WorkStart::kFailed;
  }
  // Each object takes a reference to one built before it. The header declares the members in this
  // order, so destruction runs in reverse and dependents go first.
  filter_ = std::make_unique<ClaimedRunFilter>(*writer_);
  scanner_ = std::make_unique<ParallelScanner>(*filter_);
  collector_ = std::make_unique<DocumentCollector>(*writer_, *filter_);
  if (readDocuments_) documents_ = std::make_unique<documents::DocumentScanners>(*collector_);
  return WorkStart::kReady;
}

bool ThoroughWork::Take(const PipelineBlock &block, const SectorRange &range) {
  // The documents first: their claims are known before the runs over the
  // same bytes come out of the scanner.
  if (documents_) {
    FeedBlock(block.source, range.End(), [this](std::uint64_t offset, const std::uint8_t *bytes, std::size_t length) {
      documents_->Feed(offset, std::span<const std::uint8_t>(bytes, length));
    });
  }
  FeedBlock(block.source, range.End(), [this](std::uint64_t offset, const std::uint8_t *bytes, std::size_t length) {
    scanner_->Feed(offset, bytes, length);
  });
  // Copied after every block so the shown byte count follows the writer during the pass.
  state_.textBytes = static_cast<double>(writer_->BytesOut());
  // A write failure stops the pass after this block.
  return !writer_->Failed();
}

bool ThoroughWork::Finish() {
  if (documents_) documents_->Finish();
  if (scanner_) scanner_->Finish();
  // With no writer there is nothing to close, and that counts as success.
  const bool closed = writer_ == nullptr || writer_->Close();
  if (writer_) state_.textBytes = static_cast<double>(writer_->BytesOut());
  return closed;
}

void ThoroughWork::ShowFailure(WindowSide &window) const {
  if (!writer_) return;
  const int language = window.LanguageNumber();
  switch (writer_->Refused()) {
    case RunWriter::Refusal::kBusy:
      window.ShowMessage(texts::kCaption, PickText(texts::kDestinationBusy, language), MessageButtons::kOk);
      return;
    case RunWriter::Refusal::kForeignIndex:
      window.ShowMessage(texts::kCaption,
                         FormatText(PickText(texts::kThoroughForeignIndex, language), writer_->FailedPath().c_str()),
                         MessageButtons::kOk);
      return;
    case RunWriter::Refusal::kNone:
      break;
  }
  if (writer_->FailedRefusal() != NameRefusal::kNone) {
    ShowNameRefusal(window, writer_->FailedPath(), writer_->FailedRefusal());
    return;
  }
  window.ShowMessage(texts::kCaption,
                     FormatText(PickText(texts::kThoroughWriteError, language), writer_->FailedPath().c_str(),
                                std::strerror(writer_->FailedError())),
                     MessageButtons::kOk);
}

std::vector<std::string> ThoroughWork::StatusLines(int language) const {
  const std::uint64_t runs = writer_ ? writer_->RunsListed() : 0;
  return {FormatCounts(PickText(texts::kThoroughRunsLine, language), static_cast<long long>(runs)),
          FormatCounts(PickText(texts::kTextLine, language), Kilobytes(state_.textBytes))};
}

std::string ThoroughWork::ReportText(const ReportFacts &facts) const {
  const std::uint64_t runs = writer_ ? writer_->Runs() : 0;
  const std::uint64_t bytes = writer_ ? writer_->BytesOut() : 0;
  std::string text = ThoroughReportText(!facts.completed, runs, bytes, facts.folder, facts.language);
  if (writer_ && !writer_->Documents().empty()) {
    std::string kinds;
    std::uint64_t count = 0;
    for (const auto &[kind, documents] : writer_->Documents()) {
      // For counts of 3 PDF and 2 mail, in the writer's order, this gives "3 PDF, 2 mail", and
      // count ends at 5.
      kinds += (kinds.empty() ? "" : ", ") + std::to_string(documents) + " " + kind;
      count += documents;
    }
    text += "\n" + FormatCounts(PickText(texts::kThoroughDocumentsLine, facts.language), static_cast<long long>(count),
                                kinds.c_str(), Kilobytes(static_cast<double>(writer_->DocumentBytes())));
  }
  // A note on more files is added only once the small runs spread over more than one file.
  if (writer_ && writer_->SmallRunFiles() > 1)
    text += "\n" + FormatCounts(PickText(texts::kOutputWentOn, facts.language), kSmallRunsName,
                                static_cast<long long>(writer_->SmallRunFiles()));
  return text;
}

}  // namespace orlamo::thorough
