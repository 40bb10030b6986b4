#include "dravik/recovery/recovery_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/message_tables.h"

namespace orlamo {
namespace {

constexpr mode_t kOutputMode = 0644;

int OpenForAppend(const std::string &path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kOutputMode);
}

bool WriteAll(int fd, const std::uint8_t *bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// Writes and closes; false when either reports an error.
bool WriteAndClose(int fd, const std::uint8_t *bytes, std::size_t length) {
  const bool written = WriteAll(fd, bytes, length);
  const bool closed = ::close(fd) == 0;
  return written && closed;
}

}  // namespace

void RecoveryOutput::CreateFiles(const std::string &destinationFolder) {
  state_.textPath = destinationFolder + kTextFileName;
  state_.documentPath = destinationFolder + kDocumentFileName;
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  const int textFd = ::open(state_.textPath.c_str(), flags, kOutputMode);
  if (textFd >= 0) ::close(textFd);
  const int documentFd = ::open(state_.documentPath.c_str(), flags, kOutputMode);
  documentCreated_ = documentFd >= 0;
  if (documentCreated_) ::close(documentFd);
}

bool RecoveryOutput::FlushBlock() {
  const bool ok = WriteBlock(gathered_);
  gathered_.Clear();
  return ok;
}

bool RecoveryOutput::WriteBlock(const ClassifiedBlock &block) {
  if (block.pieces.empty()) return true;
  AddToTotals(block);
  const int textPieces = block.CountPieces(Kind::kText);
  const int textFd = textPieces > 0 ? OpenForAppend(state_.textPath) : -1;
  if (textPieces > 0 && textFd < 0) {
    // The documents found before the first text piece were appended before
    // the failed open; nothing after it is.
    std::size_t bytes = 0;
    int pieces = 0;
    for (const auto &p : block.pieces) {
      if (p.kind == Kind::kText) break;
      bytes += static_cast<std::size_t>(std::max(p.length, 0));
      ++pieces;
    }
    WriteDocuments(block, bytes, pieces);
    ShowWriteError(texts::kTextOpenCaption);
    return false;
  }
  WriteDocuments(block, block.document.size(), block.CountPieces(Kind::kDocument));
  if (textFd >= 0 && !WriteAndClose(textFd, block.text.data(), block.text.size()))
    for (int i = 0; i < textPieces; ++i) ShowWriteError(texts::kTextCloseCaption);
  return true;
}

void RecoveryOutput::AddToTotals(const ClassifiedBlock &block) {
  for (const auto &p : block.pieces) {
    if (p.kind == Kind::kText) state_.textBytes += p.length;
    if (p.kind == Kind::kDocument && p.length > 0) state_.documentBytes += p.length;
  }
}

// Appends the first `bytes` document bytes, standing for `pieces` appends:
// each of them shows the message its failure would have shown.
void RecoveryOutput::WriteDocuments(const ClassifiedBlock &block, std::size_t bytes, int pieces) {
  if (pieces == 0) return;
  if (!documentCreated_) {
    for (int i = 0; i < pieces; ++i) ShowWriteError(texts::kDocumentMissingCaption);
    return;
  }
  const int fd = OpenForAppend(state_.documentPath);
  if (fd >= 0 && WriteAndClose(fd, block.document.data(), bytes)) return;
  for (int i = 0; i < pieces; ++i) ShowWriteError(texts::kDocumentWriteCaption);
}

void RecoveryOutput::ShowWriteError(std::string_view caption) {
  window_.ShowMessage(caption, PickText(texts::kWriteError, window_.LanguageNumber()), MessageButtons::kOk);
}

}  // namespace orlamo
