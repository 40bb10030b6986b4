/*
 * Carries one classic pass's side of the pass interface. Open starts or resumes the text and
 * document outputs, and Take appends each classified block. Checkpoint and ResumeFrom save and
 * restore the byte totals kept in the shared pass state. ShowFailure, StatusLines and ReportText
 * turn the output's recorded failure, its totals and its part counts into messages. ResumeFrom
 * must run before Open for saved totals to be used, since Open resumes only when it finds them.
 */
#include "dravik/recovery/classic_work.h"

#include <cerrno>
#include <cstdio>

#include "common/count_format.h"
#include "common/format_text.h"
#include "common/message_tables.h"
#include "dravik/recovery/pass_report.h"
#include "dravik/recovery/runner/name_refusal_message.h"

namespace orlamo {
namespace {

// These three errors pick the destination-full message in ShowFailure; any other error gets the
// generic write-error message.
bool DestinationFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

WorkStart ClassicWork::Open(WritableFolder &destination) {
  // A totals pair left by ResumeFrom makes the output resume at those sizes; without one the files
  // are opened fresh.
  const RecoveryOutput::Start start =
      resume_ ? output_.Resume(destination, resume_->text, resume_->document) : output_.Open(destination);
  switch (start) {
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
  // A failed block is dropped without any write when the pass skips failed blocks, and Take still
  // reports success.
  if (block.source.readFailed && failed_ == FailedBlockUse::kSkipped) return true;
  // A short block at the device's end gives the sectors it has.
  return output_.WriteBlock(*block.classified);
}

bool ClassicWork::Finish() { return output_.Flush(); }

// The totals count only what the files took, so they are the files' sizes.
std::optional<std::string> ClassicWork::Checkpoint() {
  // Flushing first makes the saved totals match what is on disk; a failed flush gives no
  // checkpoint at all.
  if (!output_.Flush()) return std::nullopt;
  return "text=" + std::to_string(static_cast<std::uint64_t>(state_.textBytes)) +
         " document=" + std::to_string(static_cast<std::uint64_t>(state_.documentBytes));
}

bool ClassicWork::ResumeFrom(const std::string &output) {
  unsigned long long text = 0, document = 0;
  char end = 0;
  // The trailing %c fills only when something follows the second number, so the count is 2 only
  // for an exact string: "text=10 document=20" is taken, while "text=10 document=20x", or the same
  // with a trailing newline, gives 3 and is refused.
  if (std::sscanf(output.c_str(), "text=%llu document=%llu%c", &text, &document, &end) != 2) return false;
  resume_ = Resumed{text, document};
  return true;
}

// Caption 1 or 3 when a file could not be opened at the start, 2 or 4 when
// a write into it failed.
void ClassicWork::ShowFailure(WindowSide &window) const {
  const std::optional<RecoveryOutput::Failure> &failure = output_.FailureSeen();
  if (!failure) return;
  const int language = window.LanguageNumber();
  // The checks run in a fixed order: a busy destination at open, then a refused name, then a
  // resume mismatch, and only then the caption by file and stage.
  if (failure->atOpen && failure->error == EWOULDBLOCK && failure->refusal == NameRefusal::kNone) {
    window.ShowMessage(texts::kCaption, PickText(texts::kDestinationBusy, language), MessageButtons::kOk);
    return;
  }
  if (failure->refusal != NameRefusal::kNone) {
    ShowNameRefusal(window, failure->path, failure->refusal);
    return;
  }
  if (failure->atOpen && failure->error == EBADMSG) {
    // The folder keeps its trailing slash, so "/out/dir/name" gives "/out/dir/". For a path with
    // no slash, rfind gives npos, npos + 1 wraps to 0, and the folder is empty.
    const std::string folder = failure->path.substr(0, failure->path.rfind('/') + 1);
    window.ShowMessage(texts::kCaption, FormatText(PickText(texts::kResumeMismatch, language), folder.c_str()),
                       MessageButtons::kOk);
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
  // Adds a line only for an output that went over more than one part; a single part or none adds
  // nothing.
  const auto wentOn = [&](const char *name, unsigned parts) {
    if (parts > 1)
      text += "\n" + FormatCounts(PickText(texts::kOutputWentOn, facts.language), name, static_cast<long long>(parts));
  };
  wentOn(kTextFileName, output_.TextParts());
  wentOn(kDocumentFileName, output_.DocumentParts());
  return text;
}

}  // namespace orlamo
