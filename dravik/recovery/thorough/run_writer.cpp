#include "dravik/recovery/thorough/run_writer.h"

#include <cinttypes>
#include <cstdio>

namespace orlamo::thorough {
namespace {

// Runs shorter than this share one file.
constexpr std::size_t kOwnFileBytes = 1024;
constexpr std::size_t kIndexFlushBytes = 64 * 1024;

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

bool RunWriter::Open() {
  const std::string text = folder_ + kTextFolderName;
  if (const int error = CreatePrivateFolder(text)) return Fail(text, error);
  if (!small_.Create(folder_ + kSmallRunsName)) return Fail(folder_ + kSmallRunsName, small_.Error());
  if (!index_.Create(folder_ + kIndexFileName)) return Fail(folder_ + kIndexFileName, index_.Error());
  indexBuffer_ = kIndexHeader;
  return FlushIndex();
}

void RunWriter::RunStarted(std::uint64_t offset, RunEncoding encoding) {
  runOffset_ = offset;
  runEncoding_ = encoding;
  runName_.clear();
  head_.clear();
}

void RunWriter::OpenRunFile() {
  const std::string folder = folder_ + kTextFolderName + "/" + GigabyteFolder(runOffset_);
  if (const int error = CreatePrivateFolder(folder)) {
    Fail(folder, error);
    return;
  }
  runName_ = RunFileName(runOffset_, runEncoding_);
  if (!runFile_.Create(folder_ + runName_)) Fail(folder_ + runName_, runFile_.Error());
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
    AppendIndexLine(summary, kSmallRunsName, smallSize_);
    if (!small_.Write(head_)) Fail(folder_ + kSmallRunsName, small_.Error());
    smallSize_ += head_.size();
    head_.clear();
    return;
  }
  ++runFiles_;
  if (!runFile_.Close()) Fail(folder_ + runName_, runFile_.Error());
  // The head chose the name; a later byte may have changed the encoding.
  const std::string finalName = RunFileName(summary.offset, summary.encoding);
  if (finalName != runName_) {
    if (const int error = RenamePath(folder_ + runName_, folder_ + finalName)) Fail(folder_ + finalName, error);
  }
  AppendIndexLine(summary, finalName, 0);
  runName_.clear();
}

void RunWriter::AppendIndexLine(const RunSummary &s, const std::string &file, std::uint64_t fileOffset) {
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "%" PRIu64 "\t%" PRIu64 "\t%" PRIu64 "\t", s.offset, s.end, s.offset / 512);
  indexBuffer_ += numbers;
  indexBuffer_ += EncodingName(s.encoding);
  indexBuffer_ += s.word ? "\tword\t" : "\tplain\t";
  std::snprintf(numbers, sizeof numbers, "%" PRIu64 "\t%" PRIu64 "\t", s.bytesOut, s.lines);
  indexBuffer_ += numbers;
  indexBuffer_ += file;
  std::snprintf(numbers, sizeof numbers, "\t%" PRIu64 "\t", fileOffset);
  indexBuffer_ += numbers;
  // Control bytes would break the table's lines and columns.
  for (char c : s.preview) indexBuffer_ += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  indexBuffer_ += '\n';
  if (indexBuffer_.size() >= kIndexFlushBytes) FlushIndex();
}

bool RunWriter::FlushIndex() {
  if (!index_.Write(indexBuffer_)) return Fail(folder_ + kIndexFileName, index_.Error());
  indexBuffer_.clear();
  return true;
}

bool RunWriter::Close() {
  if (!failed_) FlushIndex();
  if (!index_.Close()) Fail(folder_ + kIndexFileName, index_.Error());
  if (!small_.Close()) Fail(folder_ + kSmallRunsName, small_.Error());
  runFile_.Close();
  return !failed_;
}

}  // namespace orlamo::thorough
