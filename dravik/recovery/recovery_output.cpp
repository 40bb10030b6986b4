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
bool WriteAndClose(int fd, const std::vector<std::uint8_t> &bytes) {
  const bool written = WriteAll(fd, bytes.data(), bytes.size());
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

void RecoveryOutput::AppendText(const std::uint8_t *bytes, std::int32_t length) {
  state_.textBytes += length;
  if (length <= 0) return;
  pieces_.push_back({Kind::kText, length});
  textBytes_.insert(textBytes_.end(), bytes, bytes + length);
}

void RecoveryOutput::AppendDocument(const std::uint8_t *bytes, std::int32_t length) {
  if (length <= 0) return;
  state_.documentBytes += length;
  pieces_.push_back({Kind::kDocument, length});
  documentBytes_.insert(documentBytes_.end(), bytes, bytes + length);
}

bool RecoveryOutput::FlushBlock() {
  if (pieces_.empty()) return true;
  int textFd = -1;
  if (CountPieces(Kind::kText) > 0) textFd = OpenForAppend(state_.textPath);
  const bool ok = FlushPieces(textFd);
  pieces_.clear();
  textBytes_.clear();
  documentBytes_.clear();
  return ok;
}

bool RecoveryOutput::FlushPieces(int textFd) {
  const bool textFailed = textFd < 0 && CountPieces(Kind::kText) > 0;
  if (textFailed) {
    // The document pieces found before the first text piece were written
    // before the failed open; keep them, then give up.
    std::int64_t before = 0;
    for (const Piece &p : pieces_) {
      if (p.kind == Kind::kText) break;
      before += p.length;
    }
    documentBytes_.resize(static_cast<std::size_t>(before));
    pieces_.erase(std::find_if(pieces_.begin(), pieces_.end(), [](const Piece &p) { return p.kind == Kind::kText; }),
                  pieces_.end());
  }
  if (!documentBytes_.empty()) {
    if (!documentCreated_) {
      for (int i = CountPieces(Kind::kDocument); i > 0; --i) ShowWriteError(texts::kDocumentMissingCaption);
    } else {
      FinishFile(OpenForAppend(state_.documentPath), documentBytes_, Kind::kDocument, texts::kDocumentWriteCaption);
    }
  }
  if (textFailed) {
    ShowWriteError(texts::kTextOpenCaption);
    return false;
  }
  if (textFd >= 0) FinishFile(textFd, textBytes_, Kind::kText, texts::kTextCloseCaption);
  return true;
}

// One message per append that the failed write or close would have failed.
void RecoveryOutput::FinishFile(int fd, const std::vector<std::uint8_t> &bytes, Kind kind, std::string_view caption) {
  if (fd >= 0 && WriteAndClose(fd, bytes)) return;
  for (int i = CountPieces(kind); i > 0; --i) ShowWriteError(caption);
}

int RecoveryOutput::CountPieces(Kind kind) const {
  int n = 0;
  for (const Piece &p : pieces_) n += p.kind == kind;
  return n;
}

void RecoveryOutput::ShowWriteError(std::string_view caption) {
  window_.ShowMessage(caption, PickText(texts::kWriteError, window_.LanguageNumber()), MessageButtons::kOk);
}

}  // namespace orlamo
