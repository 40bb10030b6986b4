#include "dravik/recovery/recovery_output.h"

#include <cerrno>

#include "common/message_tables.h"

namespace orlamo {
namespace {

bool DestinationFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

RecoveryOutput::Start RecoveryOutput::Open(const std::string &destinationFolder) {
  state_.textPath = destinationFolder + kTextFileName;
  state_.documentPath = destinationFolder + kDocumentFileName;
  OutputOpen text = opener_(state_.textPath);
  if (text.status != OutputOpenStatus::kOpened) return OpenFailed(Which::kText, text);
  OutputOpen document = opener_(state_.documentPath);
  if (document.status != OutputOpenStatus::kOpened) return OpenFailed(Which::kDocument, document);
  // Both locks are held: no other pass writes here, so emptying is safe.
  if (const int error = text.file->Empty(); error != 0) return OpenFailed(Which::kText, {nullptr, {}, error});
  if (const int error = document.file->Empty(); error != 0) return OpenFailed(Which::kDocument, {nullptr, {}, error});
  text_ = std::move(text.file);
  document_ = std::move(document.file);
  return Start::kReady;
}

RecoveryOutput::Start RecoveryOutput::OpenFailed(Which which, const OutputOpen &opened) {
  if (opened.status == OutputOpenStatus::kBusy) {
    window_.ShowMessage(texts::kCaption, PickText(texts::kDestinationBusy, window_.LanguageNumber()),
                        MessageButtons::kOk);
    return Start::kBusy;
  }
  ShowFailure(which, opened.error, true);
  return Start::kFailed;
}

bool RecoveryOutput::WriteBlock(const ClassifiedBlock &block) {
  return Append(Which::kText, block.text) && Append(Which::kDocument, block.document);
}

bool RecoveryOutput::Append(Which which, const std::vector<std::uint8_t> &bytes) {
  if (bytes.empty()) return true;
  OutputFile *file = which == Which::kText ? text_.get() : document_.get();
  // Nothing is written after a failure: each file stays a prefix of a whole pass's.
  if (file == nullptr) return false;
  const WriteOutcome written = file->Append(bytes.data(), bytes.size());
  (which == Which::kText ? state_.textBytes : state_.documentBytes) += static_cast<double>(written.bytes);
  if (written.Complete()) return true;
  text_.reset();
  document_.reset();
  ShowFailure(which, written.error, false);
  return false;
}

// Caption 1 or 3 when a file could not be opened at the start, 2 or 4 when
// a write into it failed.
void RecoveryOutput::ShowFailure(Which which, int error, bool atOpen) {
  const std::string_view caption = which == Which::kText
                                       ? (atOpen ? texts::kTextOpenCaption : texts::kTextCloseCaption)
                                       : (atOpen ? texts::kDocumentMissingCaption : texts::kDocumentWriteCaption);
  const MessageTable &text = DestinationFull(error) ? texts::kDestinationFull : texts::kWriteError;
  window_.ShowMessage(caption, PickText(text, window_.LanguageNumber()), MessageButtons::kOk);
}

}  // namespace orlamo
