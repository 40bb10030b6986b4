#pragma once
// A run's own file: its name, where its bytes end up when the name its
// head chose is not its final one, and writing a whole run at once.

#include <cstdint>
#include <string>

#include "dravik/recovery/thorough/run_sink.h"

namespace orlamo::thorough {

// The name of a run's own file, relative to the destination:
// text/gNNNN/O<offset>-<enc>.txt, one folder per GiB of disk.
std::string RunFileName(std::uint64_t offset, RunEncoding encoding);
// Its GiB folder, relative to the destination.
std::string RunFolderName(std::uint64_t offset);

// Where a run lies: its file, relative to the destination, and where in it
// the run begins.
struct RunPlace {
  std::string file;
  std::uint64_t fileOffset = 0;
};

// The head chose the name `written` (the run begins at `fileOffset` in
// it); a later byte may have changed the encoding. A file that holds this
// run alone takes the `final` name, and when an earlier pass's file has
// it, the run moves to its end. Where that fails the run stays where it
// is: the index's enc column tells the truth.
RunPlace SettleRunFile(const std::string &folder, const std::string &written, std::uint64_t fileOffset,
                       const std::string &final);

// A whole run to write to its own file, its folder already made.
struct WholeRun {
  std::string folder;  // the destination, ending with a separator
  std::uint64_t offset = 0;
  RunEncoding started = RunEncoding::kAscii;  // what its head showed
  RunEncoding encoding = RunEncoding::kAscii;
  std::string bytes;
};

struct WholeRunWritten {
  RunPlace place;
  std::string failedPath;  // empty when the run was written
  int error = 0;
};

WholeRunWritten WriteWholeRun(const WholeRun &run);

}  // namespace orlamo::thorough
