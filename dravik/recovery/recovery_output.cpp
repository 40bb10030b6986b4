/*
 * Gathers the text and document pieces of classified blocks in two buffers and appends them to two
 * NumberedOutputFiles, text first. Open and Resume share Begin, which records both paths in the
 * pass state, and OpenFailed, which records the failure. WriteBlock flushes once either buffer
 * reaches kWriteBytes or the clock's second has moved on. Append adds only the bytes a file took
 * to the totals. On the first failure it drops both buffers, so every later write returns false.
 */
#include "dravik/recovery/recovery_output.h"

#include <cerrno>

namespace orlamo {
namespace {

// Gathered bytes of one file that are written without waiting for the
// second to pass: large writes, little memory.
constexpr std::size_t kWriteBytes = std::size_t{1} << 20;

}  // namespace

void RecoveryOutput::Begin(WritableFolder &destination) {
  state_.textPath = destination.Path() + kTextFileName;
  state_.documentPath = destination.Path() + kDocumentFileName;
}

RecoveryOutput::Start RecoveryOutput::Resume(WritableFolder &destination, std::uint64_t text,
                                             std::uint64_t document) {
  Begin(destination);
  const NumberedOutputFile::Opening textOpening = text_.Resume(destination, text);
  if (!textOpening.Ok()) return OpenFailed(Which::kText, textOpening);
  const NumberedOutputFile::Opening documentOpening = document_.Resume(destination, document);
  if (!documentOpening.Ok()) return OpenFailed(Which::kDocument, documentOpening);
  // The totals start from the checkpoint's byte counts, and later appends add to them.
  state_.textBytes = static_cast<double>(text);
  state_.documentBytes = static_cast<double>(document);
  open_ = true;
  // Writes in the same second as this one only gather, unless the gathered bytes grow large.
  lastWrite_ = clock_();
  return Start::kReady;
}

RecoveryOutput::Start RecoveryOutput::Open(WritableFolder &destination) {
  Begin(destination);
  // Both locks are held before either file is emptied: another pass in the
  // folder finds the first busy and changes nothing.
  const NumberedOutputFile::Opening text = text_.Open(destination);
  if (!text.Ok()) return OpenFailed(Which::kText, text);
  const NumberedOutputFile::Opening document = document_.Open(destination);
  if (!document.Ok()) return OpenFailed(Which::kDocument, document);
  // Empty returns a nonzero error number on failure, which is wrapped as an opening with no name
  // refusal.
  if (const int error = text_.Empty()) return OpenFailed(Which::kText, {error, NameRefusal::kNone});
  if (const int error = document_.Empty()) return OpenFailed(Which::kDocument, {error, NameRefusal::kNone});
  open_ = true;
  lastWrite_ = clock_();
  return Start::kReady;
}

RecoveryOutput::Start RecoveryOutput::OpenFailed(Which which, const NumberedOutputFile::Opening &opening) {
  // A busy file records no path or refusal, since nothing was changed.
  if (opening.Busy()) {
    failure_ = Failure{which, true, opening.error, NameRefusal::kNone, {}};
    return Start::kBusy;
  }
  const NumberedOutputFile &file = which == Which::kText ? text_ : document_;
  failure_ = Failure{which, true, opening.error, opening.refusal, file.CurrentPath()};
  return Start::kFailed;
}

bool RecoveryOutput::WriteBlock(const ClassifiedBlock &block) {
  // Nothing is gathered or written after a failure: each file stays the
  // start of a whole pass's.
  if (failure_) return false;
  for (const ClassifiedBlock::Piece &piece : block.pieces) {
    std::vector<std::uint8_t> &gathered =
        piece.kind == ClassifiedBlock::Kind::kText ? gatheredText_ : gatheredDocument_;
    gathered.insert(gathered.end(), block.Bytes(piece), block.Bytes(piece) + piece.length);
  }
  // For example, with lastWrite_ 100, now 100 and 300 KiB gathered, this returns true without
  // writing. At second 101 the next block flushes.
  const bool large = gatheredText_.size() >= kWriteBytes || gatheredDocument_.size() >= kWriteBytes;
  if (!large && clock_() == lastWrite_) return true;
  return Flush();
}

bool RecoveryOutput::Flush() {
  // Before a successful Open or Resume there is nothing to write into.
  if (failure_ || !open_) return false;
  lastWrite_ = clock_();
  // If the text append fails, the document is not written; Append has already dropped both
  // buffers.
  return Append(Which::kText, gatheredText_) && Append(Which::kDocument, gatheredDocument_);
}

bool RecoveryOutput::Append(Which which, std::vector<std::uint8_t> &bytes) {
  if (bytes.empty()) return true;
  NumberedOutputFile &file = which == Which::kText ? text_ : document_;
  const WriteOutcome written = file.Append(bytes.data(), bytes.size());
  // Cleared even after a partial write, so no byte is written twice.
  bytes.clear();
  (which == Which::kText ? state_.textBytes : state_.documentBytes) += static_cast<double>(written.bytes);
  if (written.Complete()) return true;
  failure_ = Failure{which, false, written.error, NameRefusal::kNone, file.CurrentPath()};
  gatheredText_.clear();
  gatheredDocument_.clear();
  return false;
}

}  // namespace orlamo
