#pragma once
// Files and folders a pass writes into the destination, readable by their
// owner only: the recovered text may be anybody's letters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orlamo {

class PrivateFile {
 public:
  PrivateFile() = default;
  ~PrivateFile();
  PrivateFile(PrivateFile &&other) noexcept;
  PrivateFile &operator=(PrivateFile &&other) noexcept;
  PrivateFile(const PrivateFile &) = delete;
  PrivateFile &operator=(const PrivateFile &) = delete;

  // Opens `path` as OpenPrivateForAppend does: what an earlier pass wrote
  // there stays, and SizeAtOpen() says where this writer's bytes begin.
  // False with Error() set when it cannot be opened.
  bool OpenToAppend(const std::string &path);
  // Writes all of `bytes`, retrying short writes. After a failure,
  // LastWritten() says how many went in.
  bool Write(std::string_view bytes);
  std::size_t LastWritten() const { return lastWritten_; }
  // False when closing reports an error (a full disk may show up only here).
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t SizeAtOpen() const { return sizeAtOpen_; }
  int Error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::uint64_t sizeAtOpen_ = 0;
  std::size_t lastWritten_ = 0;
};

// Creates a folder with mode 0700; an existing folder is fine. Returns 0 or
// the errno of the failure.
int CreatePrivateFolder(const std::string &path);

// Renames within one file system unless something already has the name
// `to`: 0, EEXIST (nothing was changed) or the errno of the failure.
int RenameWithoutReplacing(const std::string &from, const std::string &to);

}  // namespace orlamo
