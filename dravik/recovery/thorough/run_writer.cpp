#include "dravik/recovery/thorough/run_writer.h"

#include <charconv>

#include "dravik/recovery/thorough/index_start.h"
#include "platform/append_open.h"

namespace orlamo::thorough {
namespace {

// Runs shorter than this share one file.
constexpr std::size_t kOwnFileBytes = 1024;
// Runs up to this size are held whole for the file threads; longer ones
// are written as they come.
constexpr std::size_t kWholeRunBytes = 256 * 1024;
// Whole runs under way at most, and their bytes: enough to keep the file
// threads busy, few enough that the end of a pass (a Stop, say) does not
// wait long for a slow destination.
constexpr std::size_t kMostPendingRuns = 256;
constexpr std::size_t kMostPendingBytes = 8 * 1024 * 1024;
constexpr std::size_t kIndexFlushBytes = 64 * 1024;
constexpr std::size_t kSmallFlushBytes = 64 * 1024;

}  // namespace

// The runs before the one that failed are listed first: their files may
// be being written still.
bool RunWriter::Fail(const std::string &path, int error) {
  if (failed_) return false;
  if (!listing_) ListRows(0);
  if (!failed_) {
    failed_ = true;
    failedPath_ = path;
    failedError_ = error;
    jobs_.Cancel();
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
  smallSize_ = smallWritten_ = small_.SizeAtOpen();
  indexBuffer_ = IndexLead(start);
  return FlushIndex();
}

void RunWriter::RunStarted(std::uint64_t offset, RunEncoding encoding) {
  runOffset_ = offset;
  runEncoding_ = encoding;
  runName_.clear();
  head_.clear();
}

bool RunWriter::MakeFolderFor(std::uint64_t offset) {
  // Runs come in disk order: each GiB's folder is made once.
  if (madeFolder_ == offset >> 30) return true;
  const std::string folder = folder_ + RunFolderName(offset);
  if (const int error = CreatePrivateFolder(folder)) return Fail(folder, error);
  madeFolder_ = offset >> 30;
  return true;
}

void RunWriter::OpenRunFile() {
  if (!MakeFolderFor(runOffset_)) return;
  runName_ = RunFileName(runOffset_, runEncoding_);
  if (!runFile_.OpenToAppend(folder_ + runName_)) Fail(folder_ + runName_, runFile_.Error());
  runFileOffset_ = runFile_.SizeAtOpen();
}

void RunWriter::RunBytes(std::string_view bytes) {
  if (failed_) return;
  if (runName_.empty()) {
    head_.append(bytes);
    if (head_.size() < kWholeRunBytes) return;
    OpenRunFile();
    if (failed_) return;
    bytes = head_;
  }
  if (!runFile_.Write(bytes)) Fail(folder_ + runName_, runFile_.Error());
  head_.clear();
}

void RunWriter::RunEnded(const RunSummary &summary) {
  if (failed_) return;
  if (!runName_.empty()) {
    if (!runFile_.Close()) Fail(folder_ + runName_, runFile_.Error());
    const std::string final = RunFileName(summary.offset, summary.encoding);
    rows_.push_back({summary, false, SettleRunFile(folder_, runName_, runFileOffset_, final), true, smallSize_});
    runName_.clear();
  } else if (head_.size() < kOwnFileBytes) {
    smallBuffer_ += head_;
    rows_.push_back({summary, false, {kSmallRunsName, smallSize_}, false, smallSize_ + head_.size()});
    smallSize_ += head_.size();
    if (smallBuffer_.size() >= kSmallFlushBytes) FlushSmallRuns();
  } else if (MakeFolderFor(runOffset_)) {
    WriteWholeRunOf(summary);
  }
  head_.clear();
  ListRows(kMostPendingRuns);
}

void RunWriter::WriteWholeRunOf(const RunSummary &summary) {
  jobs_.Submit(WholeRun{folder_, runOffset_, runEncoding_, summary.encoding, std::move(head_)});
  rows_.push_back({summary, true, {}, true, smallSize_});
}

// Lists the ended runs whose place is known, in disk order; waits for the
// file threads while more than `mostPending` runs or too many bytes are
// under way.
void RunWriter::ListRows(std::size_t mostPending) {
  listing_ = true;
  while (!rows_.empty()) {
    Row &row = rows_.front();
    if (row.whole) {
      const bool wait = jobs_.Pending() > mostPending || jobs_.PendingBytes() > kMostPendingBytes;
      std::optional<WholeRunWritten> written = wait ? jobs_.TakeNext() : jobs_.TakeDone();
      if (!written) break;
      if (!written->failedPath.empty()) Fail(written->failedPath, written->error);
      row.place = std::move(written->place);
    }
    if (!failed_) AppendIndexLine(row);
    rows_.pop_front();
  }
  listing_ = false;
}

void RunWriter::AppendIndexLine(const Row &row) {
  const RunSummary &s = row.summary;
  AppendField(s.offset);
  AppendField(s.end);
  AppendField(s.offset / 512);
  indexBuffer_ += EncodingName(s.encoding);
  indexBuffer_ += s.word ? "\tword\t" : "\tplain\t";
  AppendField(s.bytesOut);
  AppendField(s.lines);
  indexBuffer_ += row.place.file;
  indexBuffer_ += '\t';
  AppendField(row.place.fileOffset);
  // Control bytes would break the table's lines and columns.
  for (char c : s.preview) indexBuffer_ += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  indexBuffer_ += '\n';
  lineNeeds_.push_back({indexBuffer_.size(), row.smallEnd, row.summary.bytesOut, row.ownFile});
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
  const bool written = small_.Write(smallBuffer_);
  // What went in before a failure is not written again.
  smallWritten_ += small_.LastWritten();
  smallBuffer_.erase(0, small_.LastWritten());
  if (!written) return Fail(folder_ + kSmallRunsName, small_.Error());
  return true;
}

// The short runs go first, so that no line points past small-runs.txt's
// end; when they do not all go in, the lines before the first of them
// that did not still do.
bool RunWriter::FlushIndex() {
  const bool smallDone = FlushSmallRuns();
  std::size_t ready = indexBuffer_.size();
  if (!smallDone) {
    ready = lineNeeds_.empty() ? indexBuffer_.size() : 0;
    for (const LineNeed &line : lineNeeds_) {
      if (line.smallEnd > smallWritten_) break;
      ready = line.end;
    }
  }
  if (ready == 0 || !index_) {
    indexBuffer_.clear();
    lineNeeds_.clear();
    return smallDone;
  }
  const WriteOutcome written = index_->Append(reinterpret_cast<const std::uint8_t *>(indexBuffer_.data()), ready);
  // The report counts the runs the index lists.
  for (const LineNeed &line : lineNeeds_) {
    if (line.end > written.bytes) break;
    ++runs_;
    bytesOut_ += line.bytesOut;
    if (line.ownFile) ++runFiles_;
  }
  indexBuffer_.clear();
  lineNeeds_.clear();
  if (!written.Complete()) return Fail(folder_ + kIndexFileName, written.error);
  return smallDone;
}

bool RunWriter::Close() {
  ListRows(0);
  // After a failure too: the runs listed before it were written.
  FlushIndex();
  if (!small_.Close()) Fail(folder_ + kSmallRunsName, small_.Error());
  runFile_.Close();
  // Last: closing the index lets the next pass in.
  index_.reset();
  return !failed_;
}

}  // namespace orlamo::thorough
