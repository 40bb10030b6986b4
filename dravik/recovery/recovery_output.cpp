#include "dravik/recovery/recovery_output.h"

#include <cerrno>

#include "common/message_tables.h"

namespace orlamo {
namespace {

bool DestinationFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Gathered bytes of one file that are written without waiting for the
// second to pass: large writes, little memory.
constexpr std::size_t kWriteBytes = std::size_t{1} << 20;

}  // namespace

RecoveryOutput::Start RecoveryOutput::Open(const std::string &destinationFolder) {
  state_.textPath = destinationFolder + kTextFileName;
  state_.documentPath = destinationFolder + kDocumentFileName;
  OutputOpen text = opener_(state_.textPath);
  if (text.status != OutputOpenStatus::kOpened) return OpenFailed(Which::kText, text.status, text.error);
  OutputOpen document = opener_(state_.documentPath);
  if (document.status != OutputOpenStatus::kOpened)
    return OpenFailed(Which::kDocument, document.status, document.error);
  // Both locks are held: no other pass writes here, so emptying is safe.
  if (const int error = text.file->Empty(); error != 0)
    return OpenFailed(Which::kText, OutputOpenStatus::kFailed, error);
  if (const int error = document.file->Empty(); error != 0)
    return OpenFailed(Which::kDocument, OutputOpenStatus::kFailed, error);
  text_ = std::move(text.file);
  document_ = std::move(document.file);
  lastWrite_ = clock_();
  return Start::kReady;
}

RecoveryOutput::Start RecoveryOutput::OpenFailed(Which which, OutputOpenStatus status, int error) {
  failed_ = true;
  if (status == OutputOpenStatus::kBusy) {
    window_.ShowMessage(texts::kCaption, PickText(texts::kDestinationBusy, window_.LanguageNumber()),
                        MessageButtons::kOk);
    return Start::kBusy;
  }
  ShowFailure(which, error, true);
  return Start::kFailed;
}

bool RecoveryOutput::WriteBlock(const ClassifiedBlock &block) {
  // Nothing is gathered or written after a failure: each file stays the
  // start of a whole pass's.
  if (failed_) return false;
  for (const ClassifiedBlock::Piece &piece : block.pieces) {
    std::vector<std::uint8_t> &gathered =
        piece.kind == ClassifiedBlock::Kind::kText ? gatheredText_ : gatheredDocument_;
    gathered.insert(gathered.end(), block.Bytes(piece), block.Bytes(piece) + piece.length);
  }
  const bool large = gatheredText_.size() >= kWriteBytes || gatheredDocument_.size() >= kWriteBytes;
  if (!large && clock_() == lastWrite_) return true;
  return Flush();
}

bool RecoveryOutput::Flush() {
  if (failed_) return false;
  lastWrite_ = clock_();
  return Append(Which::kText, gatheredText_) && Append(Which::kDocument, gatheredDocument_);
}

bool RecoveryOutput::Append(Which which, std::vector<std::uint8_t> &bytes) {
  if (bytes.empty()) return true;
  OutputFile *file = which == Which::kText ? text_.get() : document_.get();
  if (file == nullptr) return false;
  const WriteOutcome written = file->Append(bytes.data(), bytes.size());
  bytes.clear();
  (which == Which::kText ? state_.textBytes : state_.documentBytes) += static_cast<double>(written.bytes);
  if (written.Complete()) return true;
  failed_ = true;
  text_.reset();
  document_.reset();
  gatheredText_.clear();
  gatheredDocument_.clear();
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
