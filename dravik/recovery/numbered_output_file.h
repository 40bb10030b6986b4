#pragma once
// An output file of the classic passes that goes on in a numbered next file
// (recoveredtxt-2.txt, recoveredtxt-3.txt ...) when the file system's
// largest file would be passed: FAT, on most USB sticks, holds files below
// 4 GiB, and the text of a large disk is more.

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/writable_folder.h"

namespace orlamo {

class NumberedOutputFile {
 public:
  // `name` is the first file's name ("recoveredtxt.txt"); the number goes
  // before its extension.
  explicit NumberedOutputFile(std::string name) : name_(std::move(name)) {}

  // How opening a file went.
  struct Opening {
    int error = 0;  // EWOULDBLOCK: another process holds the lock
    NameRefusal refusal = NameRefusal::kNone;
    bool Ok() const { return error == 0 && refusal == NameRefusal::kNone; }
    bool Busy() const { return error == EWOULDBLOCK; }
  };

  // Opens and locks the first file. A file of that name that may not be
  // used (another user's, or one others can write) is replaced by one of
  // the pass's own: its content would be emptied anyway.
  Opening Open(WritableFolder &folder);
  // Empties the first file: apart from Open, so that a caller locks all its
  // files before it changes any. An errno, or 0.
  int Empty();

  // Opens, locks and cuts the files back to `bytes` in all, as they were
  // when an interrupted pass had written that much; appending goes on from
  // there. EBADMSG when they hold less: they are not that pass's.
  Opening Resume(WritableFolder &folder, std::uint64_t bytes);

  // Appends all of `bytes`, going on in the next file where the current one
  // is full. On failure: what went in, and why not the rest.
  WriteOutcome Append(const std::uint8_t *bytes, std::size_t length);

  // The file being written, for messages, and how many there are.
  std::string CurrentPath() const;
  unsigned Parts() const { return part_; }
  std::string PartName(unsigned part) const;

 private:
  FileOpening OpenPart(unsigned part);
  int EmptyCurrent();

  std::string name_;
  WritableFolder *folder_ = nullptr;
  std::unique_ptr<WritableFile> file_;
  unsigned part_ = 0;
  std::uint64_t size_ = 0;  // what the current file holds
};

}  // namespace orlamo
