#pragma once
// Output files in memory for the pass tests: a file can fill up, fail, take
// writes in small pieces, be removed, or be held by another pass.

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <string>

#include "platform/output_file.h"

namespace orlamo::testing {

struct FakeFileState {
  std::string bytes;
  std::size_t capacity = std::string::npos;  // ENOSPC past this many bytes
  int failWith = 0;                          // every append fails with this errno
  std::size_t piece = std::string::npos;     // an append takes at most this many bytes before failing
  bool removed = false;
  bool busy = false;      // locked by another pass
  int openError = 0;      // the open fails with this errno
  int appends = 0;
  bool opened = false;
  bool emptied = false;
};

class FakeOutputFile final : public OutputFile {
 public:
  explicit FakeOutputFile(std::shared_ptr<FakeFileState> state) : state_(std::move(state)) {}
  WriteOutcome Append(const std::uint8_t *bytes, std::size_t length) override {
    FakeFileState &s = *state_;
    ++s.appends;
    if (s.removed) return {0, ENOENT};
    if (s.failWith != 0) return {0, s.failWith};
    const std::size_t room = s.capacity == std::string::npos ? length : s.capacity - s.bytes.size();
    const std::size_t taken = std::min({length, room, s.piece});
    s.bytes.append(reinterpret_cast<const char *>(bytes), taken);
    if (taken == length) return {taken, 0};
    return {taken, taken < room ? EIO : ENOSPC};
  }
  int Empty() override {
    state_->bytes.clear();
    state_->emptied = true;
    return 0;
  }

 private:
  std::shared_ptr<FakeFileState> state_;
};

// An OutputOpener over named fake files; a path it was not told of opens a
// new, well-behaved file.
class FakeOutputFiles {
 public:
  // The file at `path`, made on first use so a test can set it up beforehand.
  FakeFileState &At(const std::string &path) {
    std::shared_ptr<FakeFileState> &state = files_[path];
    if (!state) state = std::make_shared<FakeFileState>();
    return *state;
  }
  OutputOpener Opener() {
    return [this](const std::string &path) -> OutputOpen {
      FakeFileState &state = At(path);
      if (state.busy) return {nullptr, OutputOpenStatus::kBusy, EWOULDBLOCK};
      if (state.openError != 0) return {nullptr, OutputOpenStatus::kFailed, state.openError};
      state.opened = true;
      return {std::make_unique<FakeOutputFile>(files_[path]), OutputOpenStatus::kOpened, 0, state.bytes.size()};
    };
  }

 private:
  std::map<std::string, std::shared_ptr<FakeFileState>> files_;
};

}  // namespace orlamo::testing
