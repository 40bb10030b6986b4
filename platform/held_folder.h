#pragma once
// A folder opened once and held: the real WritableFolder. Every name below
// it is made and opened relative to its handle (openat, mkdirat, renameat)
// and never followed when it is a link, so a folder swapped for a link in
// the middle of a pass changes nothing: what is open stays what was checked.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/file_system_traits.h"
#include "platform/writable_folder.h"

namespace orlamo {

// Who may own what a writer uses: the process's own user and, for a root
// process started through pkexec or sudo, the person it works for.
struct Owners {
  uid_t self = 0;
  std::optional<uid_t> person;
  static Owners OfThisProcess();
};

class HeldFolder final : public WritableFolder {
 public:
  // Opens the folder at `path` as it is named: links on the way are
  // followed, the person chose the path. Nothing is checked of its owner:
  // what lies below it is.
  static FolderOpening Open(const std::string &path, Owners owners = Owners::OfThisProcess());

  ~HeldFolder() override;
  HeldFolder(const HeldFolder &) = delete;
  HeldFolder &operator=(const HeldFolder &) = delete;

  const std::string &Path() const override { return path_; }
  FolderOpening OpenFolder(std::string_view name) override;
  FileOpening OpenFile(std::string_view name, FileLock lock) override;
  FileOpening OpenFileReplacingForeign(std::string_view name, FileLock lock) override;
  int RenameWithoutReplacing(std::string_view from, std::string_view to) override;
  Moved MoveToEndOf(std::string_view from, std::string_view to) override;
  int ReplaceFile(std::string_view name, std::string_view bytes, unsigned mode) override;
  std::uint64_t CountNames() override;
  FileSystemLimits Limits() const override { return traits_.limits; }

  int Handle() const { return fd_; }

 private:
  HeldFolder(int fd, std::string path, Owners owners);
  NameRefusal Judge(const struct stat &info, bool folder) const;
  FileOpening OpenExisting(const std::string &name, FileLock lock);

  int fd_;
  std::string path_;
  Owners owners_;
  FileSystemTraits traits_;
};

}  // namespace orlamo
