#pragma once
// Writes kept runs under a destination folder: a run of at least 1 KiB to
// its own file text/gNNNN/O<offset>-<enc>.txt (one folder per GiB of disk),
// shorter ones to text/small-runs.txt, and a line per run to index.tsv.
// Where the file system holds few names per folder or small files only
// (FAT), a full GiB folder goes on in text/gNNNN-2 ... and a full
// small-runs.txt in text/small-runs-2.txt ..., a full index.tsv in index-2.tsv ...
// Runs up to 256 KiB are held whole and their files written by two threads of
// their own (RunFileJobs); the index lines follow in disk order.
// Every file is appended to, so a later pass into the same folder keeps
// what earlier ones wrote and each index row's file_offset stays true.
// The index is held locked for the whole pass: one thorough pass per
// folder at a time. The first failure stops all writing; the pass asks
// Failed() and shows it.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dravik/recovery/thorough/run_file_jobs.h"
#include "dravik/recovery/thorough/run_files.h"
#include "dravik/recovery/thorough/index_format.h"
#include "dravik/recovery/thorough/run_sink.h"
#include "platform/writable_folder.h"

namespace orlamo::thorough {

inline constexpr const char *kTextFolderName = "text";
inline constexpr const char *kSmallRunsName = "text/small-runs.txt";
inline constexpr const char *kSmallRunsBase = "small-runs";

class RunWriter final : public RunSink {
 public:
  explicit RunWriter(WritableFolder &destination) : destination_(destination) {}

  // Why Open() did not start: no file in the folder was written.
  enum class Refusal {
    kNone,
    kBusy,          // another pass holds the index
    kForeignIndex,  // index.tsv is some other file
  };

  // Creates text/, takes the index (with its header when it is new) and
  // small-runs.txt. False when refused or failed.
  bool Open();
  Refusal Refused() const { return refused_; }
  // Waits for the runs' files, writes what is still buffered and closes
  // the files.
  bool Close();

  void RunStarted(std::uint64_t offset, RunEncoding encoding) override;
  void RunBytes(std::string_view bytes) override;
  void RunEnded(const RunSummary &summary) override;

  // A document's text (UTF-8 lines, each ended by a line feed), whole, in
  // its own file in the folder of its disk offset, and its index row with
  // its kind and state. Documents end in any order, between runs.
  struct DocumentText {
    std::uint64_t offset = 0;
    std::uint64_t end = 0;
    std::string kind;
    std::string state;
    std::string text;
    std::uint64_t lines = 0;
    std::string preview;
  };
  void WriteDocument(const DocumentText &document);

  bool Failed() const { return failed_; }
  // The file and the system's reason, for the message the pass shows; or
  // why a name that was there could not be used.
  const std::string &FailedPath() const { return failedPath_; }
  int FailedError() const { return failedError_; }
  NameRefusal FailedRefusal() const { return failedRefusal_; }

  // Runs whose index lines are written so far.
  std::uint64_t Runs() const { return runs_; }
  // Runs whose files are written and whose index lines wait to be: what
  // the status shows while the index gathers its lines into large writes.
  std::uint64_t RunsListed() const { return runsListed_; }
  std::uint64_t RunFiles() const { return runFiles_; }
  std::uint64_t BytesOut() const { return bytesOut_; }
  // Documents whose index lines are written, by kind, and their text.
  const std::map<std::string, std::uint64_t> &Documents() const { return documents_; }
  std::uint64_t DocumentBytes() const { return documentBytes_; }
  // Files the short runs went into: more than one where the first filled
  // up to the file system's largest file.
  unsigned SmallRunFiles() const { return smallPart_; }

 private:
  // A run as the index will list it, once its place is known.
  struct Row {
    RunSummary summary;
    bool whole = false;  // its file is being written by the file threads
    RunPlace place;
    bool ownFile = false;
    std::uint64_t smallEnd = 0;  // how far small-runs.txt must reach before its line
    std::string kind;            // a document's; empty for a run
    std::string state;
  };
  // Where a line of indexBuffer_ ends, how far small-runs.txt must reach
  // before it is written, and what its run adds to the counts once it is.
  struct LineNeed {
    std::size_t end;
    std::uint64_t smallEnd;
    std::uint64_t bytesOut;
    bool ownFile;
    std::string document;  // the kind of a document's line
  };

  bool MakeFolderFor(std::uint64_t offset);
  bool OpenRunFolder(std::uint64_t gib, unsigned part);
  bool TakeName();
  void OpenRunFile();
  void WriteWholeRunOf(const RunSummary &summary);
  void ListRows(std::size_t mostPending);
  bool Fail(const std::string &path, int error, NameRefusal refusal = NameRefusal::kNone);
  bool FailOpening(const std::string &path, const FileOpening &opening);
  void AppendIndexLine(const Row &row);
  void AppendField(std::uint64_t value);
  bool FlushIndex();
  bool OpenIndexPart();
  bool Refuse(Refusal why, const std::string &path);
  bool OpenSmallRuns();
  bool MakeRoomForSmallRun(std::size_t length);
  bool FlushSmallRuns();
  std::string SmallRunsName() const;

  WritableFolder &destination_;
  Refusal refused_ = Refusal::kNone;
  FileSystemLimits limits_;
  std::unique_ptr<WritableFile> index_;  // the part being written
  std::unique_ptr<WritableFile> firstIndex_;  // index.tsv, held for its lock once later parts are written
  unsigned indexPart_ = 0;
  std::uint64_t indexSize_ = 0;
  std::unique_ptr<WritableFolder> text_;
  std::unique_ptr<WritableFile> small_;
  unsigned smallPart_ = 0;
  std::uint64_t smallStart_ = 0;    // where this part of the short runs begins, counted over all parts
  std::uint64_t smallFileBase_ = 0; // bytes the part held when it was opened
  std::uint64_t smallSize_ = 0;     // over all parts, with the bytes not yet written
  std::uint64_t smallWritten_ = 0;  // over all parts, what the files hold
  // Whole short runs not yet written; written before any index line that
  // points at them, so the index never points past the file's end.
  std::string smallBuffer_;
  std::string indexBuffer_;
  std::vector<LineNeed> lineNeeds_;
  // The GiB folder runs go into now: runs come in disk order, so each is
  // opened once; names counts what it holds, against the file system's limit.
  RunFolder runFolder_;
  std::uint64_t runFolderGib_ = ~std::uint64_t{0};
  unsigned runFolderPart_ = 0;
  std::uint64_t runFolderNames_ = 0;

  RunFileJobs jobs_{2};
  // Ended runs not yet in the index, in disk order.
  std::deque<Row> rows_;
  bool listing_ = false;

  std::unique_ptr<WritableFile> runFile_;
  std::string runName_;  // in runFolder_; empty while the run is held
  std::uint64_t runFileOffset_ = 0;  // where the run starts in its file
  std::string head_;     // a run's bytes while it is held whole
  std::uint64_t runOffset_ = 0;
  RunEncoding runEncoding_ = RunEncoding::kAscii;

  bool failed_ = false;
  std::string failedPath_;
  int failedError_ = 0;
  NameRefusal failedRefusal_ = NameRefusal::kNone;
  std::uint64_t runs_ = 0;
  std::uint64_t runsListed_ = 0;
  std::map<std::string, std::uint64_t> documents_;
  std::uint64_t documentBytes_ = 0;
  std::uint64_t runFiles_ = 0;
  std::uint64_t bytesOut_ = 0;
};

}  // namespace orlamo::thorough
