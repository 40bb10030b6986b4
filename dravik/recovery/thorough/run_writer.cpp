#include "dravik/recovery/thorough/run_writer.h"

#include <charconv>

#include "common/terminal_safe_text.h"
#include "dravik/recovery/thorough/index_start.h"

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
bool RunWriter::Fail(const std::string &path, int error, NameRefusal refusal) {
  if (failed_) return false;
  if (!listing_) ListRows(0);
  if (!failed_) {
    failed_ = true;
    failedPath_ = path;
    failedError_ = error;
    failedRefusal_ = refusal;
    jobs_.Cancel();
  }
  return false;
}

bool RunWriter::FailOpening(const std::string &path, const FileOpening &opening) {
  return Fail(path, opening.error, opening.refusal);
}

bool RunWriter::Refuse(Refusal why, const std::string &path) {
  refused_ = why;
  return Fail(path, 0);
}

bool RunWriter::Open() {
  limits_ = destination_.Limits();
  const std::string indexPath = destination_.Path() + kIndexFileName;
  // The index is the folder's lock, taken before any other file is written.
  FileOpening index = destination_.OpenFile(kIndexFileName, FileLock::kExclusive);
  if (index.Busy()) return Refuse(Refusal::kBusy, indexPath);
  if (!index.file) return FailOpening(indexPath, index);
  // Read through the handle that will write: what is judged is what is used.
  const IndexStart start = ExistingIndex(*index.file);
  if (start == IndexStart::kForeign) return Refuse(Refusal::kForeignIndex, indexPath);
  index_ = std::move(index.file);
  index_->MakePrivate();
  indexPart_ = 1;
  indexSize_ = index_->SizeAtOpen();
  FolderOpening text = destination_.OpenFolder(kTextFolderName);
  if (!text.folder) return Fail(destination_.Path() + kTextFolderName, text.error, text.refusal);
  text_ = std::move(text.folder);
  if (!OpenSmallRuns()) return false;
  indexBuffer_ = IndexLead(start);
  return FlushIndex();
}

std::string RunWriter::SmallRunsName() const {
  if (smallPart_ <= 1) return std::string(kSmallRunsBase) + ".txt";
  return std::string(kSmallRunsBase) + "-" + std::to_string(smallPart_) + ".txt";
}

// Opens the next part of the short runs' file; the bytes gathered for the
// last part are written first.
bool RunWriter::OpenSmallRuns() {
  if (small_ && !FlushSmallRuns()) return false;
  if (small_) {
    if (const int error = small_->Close()) return Fail(text_->Path() + SmallRunsName(), error);
  }
  ++smallPart_;
  FileOpening small = text_->OpenFile(SmallRunsName());
  if (!small.file) return FailOpening(text_->Path() + SmallRunsName(), small);
  small_ = std::move(small.file);
  smallStart_ = smallSize_;
  smallFileBase_ = small_->SizeAtOpen();
  return true;
}

// A short run goes whole into one part: when it would take the file past
// the file system's largest file, the next part takes it.
bool RunWriter::MakeRoomForSmallRun(std::size_t length) {
  const std::uint64_t fileSize = smallFileBase_ + (smallSize_ - smallStart_);
  if (fileSize + length <= limits_.largestFile) return true;
  return OpenSmallRuns();
}

void RunWriter::RunStarted(std::uint64_t offset, RunEncoding encoding) {
  runOffset_ = offset;
  runEncoding_ = encoding;
  runName_.clear();
  head_.clear();
}

bool RunWriter::OpenRunFolder(std::uint64_t gib, unsigned part) {
  const std::string name = RunFolderName(gib << 30, part);
  const std::string base = name.substr(name.find('/') + 1);
  FolderOpening opened = text_->OpenFolder(base);
  if (!opened.folder) return Fail(text_->Path() + base, opened.error, opened.refusal);
  runFolder_ = {std::shared_ptr<WritableFolder>(std::move(opened.folder)), name};
  runFolderGib_ = gib;
  runFolderPart_ = part;
  // Counting costs a look through the folder: only where names are few.
  runFolderNames_ = limits_.mostNamesPerFolder == UINT64_MAX ? 0 : runFolder_.folder->CountNames();
  return true;
}

// Runs come in disk order: each GiB's folder is opened once.
bool RunWriter::MakeFolderFor(std::uint64_t offset) {
  if (runFolderGib_ == offset >> 30) return true;
  return OpenRunFolder(offset >> 30, 1);
}

// A new file is about to be made in the run folder: a full folder goes on
// in the GiB's next one.
bool RunWriter::TakeName() {
  if (runFolderNames_ + 1 > limits_.mostNamesPerFolder) {
    if (!OpenRunFolder(runFolderGib_, runFolderPart_ + 1)) return false;
    if (runFolderNames_ + 1 > limits_.mostNamesPerFolder) return TakeName();
  }
  ++runFolderNames_;
  return true;
}

void RunWriter::OpenRunFile() {
  if (!MakeFolderFor(runOffset_) || !TakeName()) return;
  runName_ = RunFileBaseName(runOffset_, runEncoding_);
  FileOpening opened = runFolder_.folder->OpenFile(runName_);
  if (!opened.file) {
    FailOpening(runFolder_.folder->Path() + runName_, opened);
    return;
  }
  runFile_ = std::move(opened.file);
  runFileOffset_ = runFile_->SizeAtOpen();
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
  const WriteOutcome written = runFile_->Append(bytes);
  if (!written.Complete()) Fail(runFolder_.folder->Path() + runName_, written.error);
  head_.clear();
}

void RunWriter::RunEnded(const RunSummary &summary) {
  if (failed_) return;
  if (!runName_.empty()) {
    if (const int error = runFile_->Close()) Fail(runFolder_.folder->Path() + runName_, error);
    runFile_.reset();
    const std::string final = RunFileBaseName(summary.offset, summary.encoding);
    rows_.push_back(
        {summary, false, SettleRunFile(runFolder_, runName_, runFileOffset_, final), true, smallSize_, {}, {}});
    runName_.clear();
  } else if (head_.size() < kOwnFileBytes) {
    if (!MakeRoomForSmallRun(head_.size())) return;
    smallBuffer_ += head_;
    const std::uint64_t inFile = smallFileBase_ + (smallSize_ - smallStart_);
    rows_.push_back({summary, false, {std::string(kTextFolderName) + "/" + SmallRunsName(), inFile}, false,
                     smallSize_ + head_.size(), {}, {}});
    smallSize_ += head_.size();
    if (smallBuffer_.size() >= kSmallFlushBytes) FlushSmallRuns();
  } else if (MakeFolderFor(runOffset_) && TakeName()) {
    WriteWholeRunOf(summary);
  }
  head_.clear();
  ListRows(kMostPendingRuns);
}

// Written here, on the pass's thread: documents are few beside runs. The
// folder is opened for each, as runs may be writing into another GiB's.
void RunWriter::WriteDocument(const DocumentText &document) {
  if (failed_ || document.text.empty()) return;
  const std::string folderName = RunFolderName(document.offset);
  const std::string base = folderName.substr(folderName.find('/') + 1);
  FolderOpening folder = text_->OpenFolder(base);
  if (!folder.folder) {
    Fail(text_->Path() + base, folder.error, folder.refusal);
    return;
  }
  const std::string name = DocumentFileBaseName(document.offset, document.kind);
  FileOpening opened = folder.folder->OpenFile(name);
  if (!opened.file) {
    FailOpening(folder.folder->Path() + name, opened);
    return;
  }
  // An earlier pass's file of the same document keeps its text before this one.
  const std::uint64_t at = opened.file->SizeAtOpen();
  const WriteOutcome written = opened.file->Append(document.text);
  const int closed = opened.file->Close();
  if (!written.Complete() || closed != 0) {
    Fail(folder.folder->Path() + name, written.Complete() ? closed : written.error);
    return;
  }
  RunSummary summary;
  summary.offset = document.offset;
  summary.end = document.end;
  summary.encoding = RunEncoding::kUtf8;
  summary.bytesOut = document.text.size();
  summary.lines = document.lines;
  summary.preview = document.preview;
  rows_.push_back({summary, false, {folderName + "/" + name, at}, true, smallSize_, document.kind, document.state});
  if (!listing_) ListRows(kMostPendingRuns);
}

void RunWriter::WriteWholeRunOf(const RunSummary &summary) {
  jobs_.Submit(WholeRun{runFolder_, runOffset_, runEncoding_, summary.encoding, std::move(head_)});
  rows_.push_back({summary, true, {}, true, smallSize_, {}, {}});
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
      if (!written->failedPath.empty()) Fail(written->failedPath, written->error, written->refusal);
      row.place = std::move(written->place);
    }
    if (!failed_) {
      AppendIndexLine(row);
      if (row.kind.empty()) ++runsListed_;
    }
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
  indexBuffer_ += '\t';
  indexBuffer_ += !row.kind.empty() ? row.kind : s.word ? "word" : "plain";
  indexBuffer_ += '\t';
  AppendField(s.bytesOut);
  AppendField(s.lines);
  indexBuffer_ += row.place.file;
  indexBuffer_ += '\t';
  AppendField(row.place.fileOffset);
  indexBuffer_ += row.kind.empty() ? kRunState : row.state;
  indexBuffer_ += '\t';
  // Control characters would break the table's lines and columns, and
  // act on the terminal of whoever prints it.
  indexBuffer_ += TerminalSafe(s.preview);
  indexBuffer_ += '\n';
  lineNeeds_.push_back({indexBuffer_.size(), row.smallEnd, row.summary.bytesOut, row.ownFile, row.kind});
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
  if (smallBuffer_.empty() || !small_) return true;
  const WriteOutcome written = small_->Append(smallBuffer_);
  // What went in before a failure is not written again.
  smallWritten_ += written.bytes;
  smallBuffer_.erase(0, written.bytes);
  if (!written.Complete()) return Fail(text_->Path() + SmallRunsName(), written.error);
  return true;
}

// The index goes on in index-2.tsv ... where the file system's largest file
// would be passed; each part starts with the header. The first part stays
// open: its lock is the folder's.
bool RunWriter::OpenIndexPart() {
  const unsigned part = indexPart_ + 1;
  const std::string path = destination_.Path() + IndexPartName(part);
  FileOpening next = destination_.OpenFile(IndexPartName(part));
  if (!next.file) return FailOpening(path, next);
  const IndexStart start = ExistingIndex(*next.file);
  if (start == IndexStart::kForeign) return Refuse(Refusal::kForeignIndex, path);
  next.file->MakePrivate();
  const std::string lead = IndexLead(start);
  const WriteOutcome written = next.file->Append(lead);
  if (!written.Complete()) {
    next.file->CutTo(next.file->SizeAtOpen());
    return Fail(path, written.error);
  }
  if (indexPart_ > 1 && index_) index_->Close();
  if (indexPart_ == 1) firstIndex_ = std::move(index_);
  index_ = std::move(next.file);
  indexPart_ = part;
  indexSize_ = index_->SizeAtOpen() + lead.size();
  return true;
}

// The short runs go first, so that no line points past small-runs.txt's
// end; when they do not all go in, the lines before the first of them
// that did not still do. Only whole lines stay in the index: a line cut off
// by a full disk is cut away again, or it would be read as a row.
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
  std::size_t done = 0;
  std::size_t counted = 0;
  int error = 0;
  while (index_ && done < ready && error == 0) {
    std::size_t end = ready;
    const std::uint64_t room = limits_.largestFile - std::min(limits_.largestFile, indexSize_);
    if (end - done > room) {
      end = done;
      for (std::size_t k = counted; k < lineNeeds_.size() && lineNeeds_[k].end <= ready; ++k) {
        if (lineNeeds_[k].end - done > room) break;
        end = lineNeeds_[k].end;
      }
      if (end == done) {
        if (!OpenIndexPart()) break;
        continue;
      }
    }
    const WriteOutcome written =
        index_->Append(reinterpret_cast<const std::uint8_t *>(indexBuffer_.data()) + done, end - done);
    // The report counts the runs the index lists.
    std::size_t whole = written.Complete() ? end : done;
    for (; counted < lineNeeds_.size() && lineNeeds_[counted].end <= done + written.bytes; ++counted) {
      whole = lineNeeds_[counted].end;
      const LineNeed &need = lineNeeds_[counted];
      if (!need.document.empty()) {
        ++documents_[need.document];
        documentBytes_ += need.bytesOut;
        continue;
      }
      ++runs_;
      bytesOut_ += need.bytesOut;
      if (need.ownFile) ++runFiles_;
    }
    if (!written.Complete()) {
      if (done + written.bytes > whole) index_->CutTo(indexSize_ + (whole - done));
      error = written.error;
    }
    indexSize_ += whole - done;
    done = whole;
  }
  indexBuffer_.clear();
  lineNeeds_.clear();
  if (failed_) return false;
  if (error != 0) return Fail(destination_.Path() + IndexPartName(indexPart_), error);
  return smallDone;
}

bool RunWriter::Close() {
  ListRows(0);
  // After a failure too: the runs listed before it were written.
  FlushIndex();
  if (small_) {
    if (const int error = small_->Close()) Fail(text_->Path() + SmallRunsName(), error);
  }
  if (runFile_) runFile_->Close();
  if (index_) {
    if (const int error = index_->Close()) Fail(destination_.Path() + IndexPartName(indexPart_), error);
  }
  index_.reset();
  // Last: closing the first part lets the next pass in.
  firstIndex_.reset();
  return !failed_;
}

}  // namespace orlamo::thorough
