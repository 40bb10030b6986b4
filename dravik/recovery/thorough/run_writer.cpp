#include "dravik/recovery/thorough/run_writer.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "dravik/recovery/thorough/index_start.h"
#include "platform/append_open.h"
#include "platform/file_copy.h"

namespace orlamo::thorough {
namespace {

// Runs shorter than this share one file.
constexpr std::size_t kOwnFileBytes = 1024;
constexpr std::size_t kIndexFlushBytes = 64 * 1024;
constexpr std::size_t kSmallFlushBytes = 64 * 1024;

std::string GigabyteFolder(std::uint64_t offset) {
  char name[32];
  std::snprintf(name, sizeof name, "g%04" PRIu64, offset >> 30);
  return name;
}

}  // namespace

std::string RunFileName(std::uint64_t offset, RunEncoding encoding) {
  char name[64];
  std::snprintf(name, sizeof name, "O%012" PRIx64 "-", offset);
  return std::string(kTextFolderName) + "/" + GigabyteFolder(offset) + "/" + name + std::string(EncodingName(encoding)) +
         ".txt";
}

bool RunWriter::Fail(const std::string &path, int error) {
  if (!failed_) {
    failed_ = true;
    failedPath_ = path;
    failedError_ = error;
  }
  return false;
}

bool RunWriter::Refuse(Refusal why, const std::string &path) {
  refused_ = why;
  return Fail(path, 0);
}

bool RunWriter::Open() {
  const std::string indexPath = folder_ + kIndexFileName;
  // Some other file by the index's name is left as it is, mode and all.
  const std::optional<std::uint64_t> existing = RegularFileSize(indexPath);
  if (existing && ExistingIndex(indexPath, *existing) == IndexStart::kForeign)
    return Refuse(Refusal::kForeignIndex, indexPath);
  const std::string text = folder_ + kTextFolderName;
  if (const int error = CreatePrivateFolder(text)) return Fail(text, error);
  // The index is the folder's lock, taken before any file is written.
  OutputOpen index = openIndex_(indexPath);
  if (index.status == OutputOpenStatus::kBusy) return Refuse(Refusal::kBusy, indexPath);
  if (index.status != OutputOpenStatus::kOpened) return Fail(indexPath, index.error);
  const IndexStart start = ExistingIndex(indexPath, index.size);
  if (start == IndexStart::kForeign) return Refuse(Refusal::kForeignIndex, indexPath);
  index_ = std::move(index.file);
  if (!small_.OpenToAppend(folder_ + kSmallRunsName)) return Fail(folder_ + kSmallRunsName, small_.Error());
  smallSize_ = small_.SizeAtOpen();
  indexBuffer_ = IndexLead(start);
  return FlushIndex();
}

void RunWriter::RunStarted(std::uint64_t offset, RunEncoding encoding) {
  runOffset_ = offset;
  runEncoding_ = encoding;
  runName_.clear();
  head_.clear();
}

void RunWriter::OpenRunFile() {
  if (madeFolder_ != runOffset_ >> 30) {
    const std::string folder = folder_ + kTextFolderName + "/" + GigabyteFolder(runOffset_);
    if (const int error = CreatePrivateFolder(folder)) {
      Fail(folder, error);
      return;
    }
    madeFolder_ = runOffset_ >> 30;
  }
  runName_ = RunFileName(runOffset_, runEncoding_);
  if (!runFile_.OpenToAppend(folder_ + runName_)) Fail(folder_ + runName_, runFile_.Error());
  runFileOffset_ = runFile_.SizeAtOpen();
}

void RunWriter::RunBytes(std::string_view bytes) {
  if (failed_) return;
  if (runName_.empty()) {
    head_.append(bytes);
    if (head_.size() < kOwnFileBytes) return;
    OpenRunFile();
    if (failed_) return;
    bytes = head_;
  }
  if (!runFile_.Write(bytes)) Fail(folder_ + runName_, runFile_.Error());
  head_.clear();
}

void RunWriter::RunEnded(const RunSummary &summary) {
  if (failed_) return;
  ++runs_;
  bytesOut_ += summary.bytesOut;
  if (runName_.empty()) {
    smallBuffer_ += head_;
    AppendIndexLine(summary, kSmallRunsName, smallSize_);
    smallSize_ += head_.size();
    head_.clear();
    if (smallBuffer_.size() >= kSmallFlushBytes) FlushSmallRuns();
    return;
  }
  ++runFiles_;
  if (!runFile_.Close()) Fail(folder_ + runName_, runFile_.Error());
  const std::pair<std::string, std::uint64_t> place = SettleRunFile(summary);
  AppendIndexLine(summary, place.first, place.second);
  runName_.clear();
}

// The head chose the file's name; a later byte may have changed the
// encoding. A file that holds this run alone takes the true name, and when
// an earlier pass's file has it, the run moves to its end. Where that
// fails the run stays where it is: the index's enc column tells the truth.
std::pair<std::string, std::uint64_t> RunWriter::SettleRunFile(const RunSummary &summary) {
  const std::string finalName = RunFileName(summary.offset, summary.encoding);
  if (finalName == runName_ || runFileOffset_ != 0) return {runName_, runFileOffset_};
  const int error = RenameWithoutReplacing(folder_ + runName_, folder_ + finalName);
  if (error == 0) return {finalName, 0};
  if (error != EEXIST) return {runName_, 0};
  const FileMoveResult moved = MoveToEndOf(folder_ + runName_, folder_ + finalName);
  if (moved.error != 0) return {runName_, 0};
  return {finalName, moved.offset};
}

void RunWriter::AppendIndexLine(const RunSummary &s, const std::string &file, std::uint64_t fileOffset) {
  AppendField(s.offset);
  AppendField(s.end);
  AppendField(s.offset / 512);
  indexBuffer_ += EncodingName(s.encoding);
  indexBuffer_ += s.word ? "\tword\t" : "\tplain\t";
  AppendField(s.bytesOut);
  AppendField(s.lines);
  indexBuffer_ += file;
  indexBuffer_ += '\t';
  AppendField(fileOffset);
  // Control bytes would break the table's lines and columns.
  for (char c : s.preview) indexBuffer_ += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  indexBuffer_ += '\n';
  if (indexBuffer_.size() >= kIndexFlushBytes) FlushIndex();
}

// A number in decimal and the tab after it; one line per run, so no printf.
void RunWriter::AppendField(std::uint64_t value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  indexBuffer_.append(digits, end.ptr);
  indexBuffer_ += '\t';
}

bool RunWriter::FlushSmallRuns() {
  if (smallBuffer_.empty()) return true;
  if (!small_.Write(smallBuffer_)) return Fail(folder_ + kSmallRunsName, small_.Error());
  smallBuffer_.clear();
  return true;
}

bool RunWriter::FlushIndex() {
  if (!FlushSmallRuns()) return false;
  if (indexBuffer_.empty() || !index_) return true;
  const WriteOutcome written =
      index_->Append(reinterpret_cast<const std::uint8_t *>(indexBuffer_.data()), indexBuffer_.size());
  indexBuffer_.clear();
  if (!written.Complete()) return Fail(folder_ + kIndexFileName, written.error);
  return true;
}

bool RunWriter::Close() {
  if (!failed_) FlushIndex();
  if (!small_.Close()) Fail(folder_ + kSmallRunsName, small_.Error());
  runFile_.Close();
  // Last: closing the index lets the next pass in.
  index_.reset();
  return !failed_;
}

}  // namespace orlamo::thorough
