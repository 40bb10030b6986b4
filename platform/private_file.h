#pragma once
// Files and folders a pass writes into the destination, readable by their
// owner only: the recovered text may be anybody's letters.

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

  // Creates `path` empty, mode 0600 (an existing file is emptied). False
  // with Error() set when it cannot be created.
  bool Create(const std::string &path);
  // Writes all of `bytes`, retrying short writes.
  bool Write(std::string_view bytes);
  // False when closing reports an error (a full disk may show up only here).
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// Creates a folder with mode 0700; an existing folder is fine. Returns 0 or
// the errno of the failure.
int CreatePrivateFolder(const std::string &path);

// Renames within one file system; 0 or the errno of the failure.
int RenamePath(const std::string &from, const std::string &to);

}  // namespace orlamo
