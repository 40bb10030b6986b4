#include "dravik/recovery/classic_work.h"

#include <cerrno>

#include "common/count_format.h"
#include "common/message_tables.h"
#include "dravik/recovery/pass_report.h"
#include "dravik/recovery/runner/name_refusal_message.h"

namespace orlamo {
namespace {

bool DestinationFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

WorkStart ClassicWork::Open(WritableFolder &destination) {
  switch (output_.Open(destination)) {
    case RecoveryOutput::Start::kReady:
      return WorkStart::kReady;
    case RecoveryOutput::Start::kBusy:
      return WorkStart::kBusy;
    case RecoveryOutput::Start::kFailed:
      break;
  }
  // Something at an output's name that may not be written into is an
  // output that cannot be opened, told with its own message.
  return WorkStart::kFailed;
}

bool ClassicWork::Take(const PipelineBlock &block, const SectorRange &) {
  if (block.source.readFailed && failed_ == FailedBlockUse::kSkipped) return true;
  // A short block at the device's end gives the sectors it has.
  return output_.WriteBlock(*block.classified);
}

bool ClassicWork::Finish() { return output_.Flush(); }

// Caption 1 or 3 when a file could not be opened at the start, 2 or 4 when
// a write into it failed.
void ClassicWork::ShowFailure(WindowSide &window) const {
  const std::optional<RecoveryOutput::Failure> &failure = output_.FailureSeen();
  if (!failure) return;
  const int language = window.LanguageNumber();
  if (failure->atOpen && failure->error == EWOULDBLOCK && failure->refusal == NameRefusal::kNone) {
    window.ShowMessage(texts::kCaption, PickText(texts::kDestinationBusy, language), MessageButtons::kOk);
    return;
  }
  if (failure->refusal != NameRefusal::kNone) {
    ShowNameRefusal(window, failure->path, failure->refusal);
    return;
  }
  const bool text = failure->which == RecoveryOutput::Which::kText;
  const std::string_view caption = text ? (failure->atOpen ? texts::kTextOpenCaption : texts::kTextCloseCaption)
                                        : (failure->atOpen ? texts::kDocumentMissingCaption
                                                           : texts::kDocumentWriteCaption);
  const MessageTable &message = DestinationFull(failure->error) ? texts::kDestinationFull : texts::kWriteError;
  window.ShowMessage(caption, PickText(message, language), MessageButtons::kOk);
}

std::vector<std::string> ClassicWork::StatusLines(int language) const {
  return {FormatCounts(PickText(texts::kTextLine, language), Kilobytes(state_.textBytes)),
          FormatCounts(PickText(texts::kDocumentLine, language), Kilobytes(state_.documentBytes))};
}

std::string ClassicWork::ReportText(const ReportFacts &facts) const {
  std::string text = ClosingReportText(state_, facts.completed, facts.folder, facts.language);
  const auto wentOn = [&](const char *name, unsigned parts) {
    if (parts > 1)
      text += "\n" + FormatCounts(PickText(texts::kOutputWentOn, facts.language), name, static_cast<long long>(parts));
  };
  wentOn(kTextFileName, output_.TextParts());
  wentOn(kDocumentFileName, output_.DocumentParts());
  return text;
}

}  // namespace orlamo
