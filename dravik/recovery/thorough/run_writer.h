#pragma once
// Writes kept runs under a destination folder: a run of at least 1 KiB to
// its own file text/gNNNN/O<offset>-<enc>.txt (one folder per GiB of disk),
// shorter ones to text/small-runs.txt, and a line per run to index.tsv.
// Runs up to 256 KiB are held whole and their files written by two threads of
// their own (RunFileJobs); the index lines follow in disk order.
// Every file is appended to, so a later pass into the same folder keeps
// what earlier ones wrote and each index row's file_offset stays true.
// The index is held locked for the whole pass: one thorough pass per
// folder at a time. The first failure stops all writing; the pass asks
// Failed() and shows it.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dravik/recovery/thorough/run_file_jobs.h"
#include "dravik/recovery/thorough/run_files.h"
#include "dravik/recovery/thorough/run_sink.h"
#include "platform/output_file.h"
#include "platform/private_file.h"

namespace orlamo::thorough {

inline constexpr const char *kIndexFileName = "index.tsv";
inline constexpr const char *kTextFolderName = "text";
inline constexpr const char *kSmallRunsName = "text/small-runs.txt";
inline constexpr const char *kIndexHeader =
    "offset\tend\tsector\tenc\tkind\tbytes_out\tlines\tfile\tfile_offset\tpreview\n";

class RunWriter final : public RunSink {
 public:
  // `destinationFolder` ends with a separator; `openIndex` opens and locks
  // the index.
  explicit RunWriter(std::string destinationFolder, OutputOpener openIndex = OpenOutputFile)
      : folder_(std::move(destinationFolder)), openIndex_(std::move(openIndex)) {}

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

  bool Failed() const { return failed_; }
  // The file and the system's reason, for the message the pass shows.
  const std::string &FailedPath() const { return failedPath_; }
  int FailedError() const { return failedError_; }

  // Runs whose index lines are written so far.
  std::uint64_t Runs() const { return runs_; }
  std::uint64_t RunFiles() const { return runFiles_; }
  std::uint64_t BytesOut() const { return bytesOut_; }

 private:
  // A run as the index will list it, once its place is known.
  struct Row {
    RunSummary summary;
    bool whole = false;  // its file is being written by the file threads
    RunPlace place;
    bool ownFile = false;
    std::uint64_t smallEnd = 0;  // how far small-runs.txt must reach before its line
  };
  // Where a line of indexBuffer_ ends, how far small-runs.txt must reach
  // before it is written, and what its run adds to the counts once it is.
  struct LineNeed {
    std::size_t end;
    std::uint64_t smallEnd;
    std::uint64_t bytesOut;
    bool ownFile;
  };

  bool MakeFolderFor(std::uint64_t offset);
  void OpenRunFile();
  void WriteWholeRunOf(const RunSummary &summary);
  void ListRows(std::size_t mostPending);
  bool Fail(const std::string &path, int error);
  void AppendIndexLine(const Row &row);
  void AppendField(std::uint64_t value);
  bool FlushIndex();
  bool Refuse(Refusal why, const std::string &path);
  bool FlushSmallRuns();

  std::string folder_;
  OutputOpener openIndex_;
  Refusal refused_ = Refusal::kNone;
  std::unique_ptr<OutputFile> index_;
  PrivateFile small_;
  std::uint64_t smallSize_ = 0;     // with the bytes not yet written
  std::uint64_t smallWritten_ = 0;  // what the file holds
  // Whole short runs not yet written; written before any index line that
  // points at them, so the index never points past the file's end.
  std::string smallBuffer_;
  std::string indexBuffer_;
  std::vector<LineNeed> lineNeeds_;
  // The GiB folder made last: runs come in disk order, so it is made once.
  std::uint64_t madeFolder_ = ~std::uint64_t{0};

  RunFileJobs jobs_{2};
  // Ended runs not yet in the index, in disk order.
  std::deque<Row> rows_;
  bool listing_ = false;

  PrivateFile runFile_;
  std::string runName_;  // relative; empty while the run is held
  std::uint64_t runFileOffset_ = 0;  // where the run starts in its file
  std::string head_;     // a run's bytes while it is held whole
  std::uint64_t runOffset_ = 0;
  RunEncoding runEncoding_ = RunEncoding::kAscii;

  bool failed_ = false;
  std::string failedPath_;
  int failedError_ = 0;
  std::uint64_t runs_ = 0;
  std::uint64_t runFiles_ = 0;
  std::uint64_t bytesOut_ = 0;
};

}  // namespace orlamo::thorough
