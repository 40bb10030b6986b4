#pragma once
// The files a pass writes what it recovers into. Each is opened once for
// the whole pass, readable by its owner only, and held under an exclusive
// lock so that two passes cannot write into one folder at once.

#include <functional>
#include <memory>
#include <string>

#include "platform/write_all.h"

namespace orlamo {

class OutputFile {
 public:
  virtual ~OutputFile() = default;

  // Appends all of `bytes`, or says how much went in and why not the rest.
  // A file that was removed from its folder takes nothing (ENOENT): what
  // follows would go into a file nobody can see.
  virtual WriteOutcome Append(const std::uint8_t *bytes, std::size_t length) = 0;

  // Cuts the file to nothing; 0 or the errno of the failure. A pass does
  // this only once it holds the locks of all its files.
  virtual int Empty() = 0;
};

enum class OutputOpenStatus {
  kOpened,
  kBusy,    // another process holds the lock: the file was not changed
  kFailed,  // see error
};

struct OutputOpen {
  std::unique_ptr<OutputFile> file;  // set when kOpened
  OutputOpenStatus status = OutputOpenStatus::kFailed;
  int error = 0;
  std::uint64_t size = 0;  // bytes the file held when it was opened
};

using OutputOpener = std::function<OutputOpen(const std::string &path)>;

// Opens `path` as OpenPrivateForAppend does and locks it without waiting.
// Its content stays until Empty().
OutputOpen OpenOutputFile(const std::string &path);

}  // namespace orlamo
