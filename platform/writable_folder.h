#pragma once
// The one way the programs write files: through a folder that was opened
// once and is held. Everything below it is made and opened relative to that
// folder, one name at a time, so nothing can be swapped into the way (a
// link, another user's folder) between a check and a write. The real folder
// is HeldFolder; the tests have one in memory that can fill up, fail and
// keep a file system's limits.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/write_all.h"

namespace orlamo {

// Why a name that exists could not be used. The program often runs as root
// in folders others can write: what another user made there, or can still
// change, is not written into.
enum class NameRefusal {
  kNone,
  kForeignOwner,      // it belongs to another user
  kWritableByOthers,  // others may write to it (or hold it open to read what comes)
  kWrongType,         // a link, a device, a FIFO, a folder where a file belongs or the other way round
};

// What the file system takes. FAT, the file system of most USB sticks,
// holds files below 4 GiB and so many names per folder.
struct FileSystemLimits {
  std::uint64_t largestFile = UINT64_MAX;
  std::uint64_t mostNamesPerFolder = UINT64_MAX;
};

enum class FileLock {
  kNone,
  kExclusive,  // held for the file's life, taken without waiting: one pass per folder
};

class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Appends all of `bytes`, or says how much went in and why not the rest.
  // A file removed from its folder takes nothing (ENOENT): what follows
  // would go into a file nobody can see.
  virtual WriteOutcome Append(const std::uint8_t *bytes, std::size_t length) = 0;
  WriteOutcome Append(std::string_view bytes) {
    return Append(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
  }
  // Reads up to `length` bytes at `offset`; how many came, or -errno.
  virtual long long ReadAt(std::uint64_t offset, std::uint8_t *bytes, std::size_t length) = 0;
  // Makes a file an earlier run left readable by others private. The first
  // append does it too; a file only read keeps its mode.
  virtual void MakePrivate() = 0;
  // Cuts the file back to `size` bytes: 0 or the errno of the failure.
  virtual int CutTo(std::uint64_t size) = 0;
  // 0 or the errno a close reports (a full disk may show up only here).
  virtual int Close() = 0;
  // Bytes the file held when it was opened: where this writer's begin.
  virtual std::uint64_t SizeAtOpen() const = 0;
};

struct FileOpening {
  std::unique_ptr<WritableFile> file;  // set when it opened
  int error = 0;                       // errno of the failure; EWOULDBLOCK: another process holds the lock
  NameRefusal refusal = NameRefusal::kNone;
  bool Busy() const { return !file && error == EWOULDBLOCK; }
};

class WritableFolder;

struct FolderOpening {
  std::unique_ptr<WritableFolder> folder;  // set when it opened
  int error = 0;
  NameRefusal refusal = NameRefusal::kNone;
};

class WritableFolder {
 public:
  virtual ~WritableFolder() = default;

  // The folder as it was named, with a trailing separator: for messages.
  virtual const std::string &Path() const = 0;

  // Opens the folder `name` (one level, no separator), making it with mode
  // 0700 when it is missing. One that exists must be a real folder of this
  // user's (or of the person this root process works for) that others
  // cannot write to.
  virtual FolderOpening OpenFolder(std::string_view name) = 0;

  // Opens the file `name` for appending, making it with mode 0600 when it
  // is missing; what is in it stays. One that exists must be a regular file
  // of this user's that others cannot write to.
  virtual FileOpening OpenFile(std::string_view name, FileLock lock = FileLock::kNone) = 0;

  // As OpenFile, but a file that exists and may not be used is removed and
  // made anew: for a file the caller empties anyway.
  virtual FileOpening OpenFileReplacingForeign(std::string_view name, FileLock lock) = 0;

  // Renames within the folder unless `to` exists: 0, EEXIST (nothing was
  // changed) or the errno of the failure.
  virtual int RenameWithoutReplacing(std::string_view from, std::string_view to) = 0;

  // Appends the file `from` to the file `to` (opened as OpenFile opens it)
  // and removes `from`; `offset` says where its bytes begin in `to`. On
  // failure `to` is cut back and `from` stays.
  struct Moved {
    int error = 0;
    std::uint64_t offset = 0;
  };
  virtual Moved MoveToEndOf(std::string_view from, std::string_view to) = 0;

  // Writes `bytes` to a new file beside `name` and renames it over `name`,
  // so that readers see the old file or the new one whole, and a link at
  // `name` is replaced, never written through. 0 or the errno of the failure.
  virtual int ReplaceFile(std::string_view name, std::string_view bytes, unsigned mode) = 0;

  // How many names the folder holds; 0 when it cannot be counted.
  virtual std::uint64_t CountNames() = 0;

  virtual FileSystemLimits Limits() const = 0;
};

}  // namespace orlamo
