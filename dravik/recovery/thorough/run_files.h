#pragma once
// A run's own file: its name, where its bytes end up when the name its
// head chose is not its final one, and writing a whole run at once.

#include <cstdint>
#include <memory>
#include <string>

#include "dravik/recovery/thorough/run_sink.h"
#include "platform/writable_folder.h"

namespace orlamo::thorough {

// The folder of a run's GiB of disk, relative to the destination:
// text/gNNNN. On a file system that holds few names per folder (FAT), a
// GiB's runs go on in text/gNNNN-2, -3 ... once one is full.
std::string RunFolderName(std::uint64_t offset, unsigned part = 1);
// A run's own file in that folder: O<offset>-<enc>.txt.
std::string RunFileBaseName(std::uint64_t offset, RunEncoding encoding);
// A document's file in that folder: O<offset>-<kind>.txt ("docx", "pdf").
std::string DocumentFileBaseName(std::uint64_t offset, std::string_view kind);
// The two together, relative to the destination.
std::string RunFileName(std::uint64_t offset, RunEncoding encoding);

// Where a run lies: its file, relative to the destination, and where in it
// the run begins.
struct RunPlace {
  std::string file;
  std::uint64_t fileOffset = 0;
};

// A GiB folder the runs' files go into, held open.
struct RunFolder {
  std::shared_ptr<WritableFolder> folder;
  std::string name;  // relative to the destination
};

// The head chose the name `written` (the run begins at `fileOffset` in
// it); a later byte may have changed the encoding. A file that holds this
// run alone takes the `final` name, and when an earlier pass's file has
// it, the run moves to its end. Where that fails the run stays where it
// is: the index's enc column tells the truth.
RunPlace SettleRunFile(const RunFolder &folder, const std::string &written, std::uint64_t fileOffset,
                       const std::string &final);

// A whole run to write to its own file.
struct WholeRun {
  RunFolder folder;
  std::uint64_t offset = 0;
  RunEncoding started = RunEncoding::kAscii;  // what its head showed
  RunEncoding encoding = RunEncoding::kAscii;
  std::string bytes;
};

struct WholeRunWritten {
  RunPlace place;
  std::string failedPath;  // empty when the run was written
  int error = 0;
  NameRefusal refusal = NameRefusal::kNone;
};

WholeRunWritten WriteWholeRun(const WholeRun &run);

}  // namespace orlamo::thorough
