#include "platform/held_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <cstdio>
#include <random>
#include <utility>

#include "platform/invoking_user.h"

namespace orlamo {
namespace {

constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateFolder = 0700;
// O_NONBLOCK so that a FIFO planted under a name cannot hang the open; it
// has no effect on a regular file. Read as well as write, so the file's own
// handle reads what it holds (an index's header) instead of a second open.
constexpr int kFileFlags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
// Tries at a free name for ReplaceFile's new file before giving up.
constexpr int kTempNameTries = 16;

class HeldFile final : public WritableFile {
 public:
  HeldFile(int fd, std::uint64_t size, bool locked, bool makePrivate = false)
      : fd_(fd), sizeAtOpen_(size), locked_(locked), makePrivate_(makePrivate) {}
  ~HeldFile() override { Close(); }
  HeldFile(const HeldFile &) = delete;
  HeldFile &operator=(const HeldFile &) = delete;

  WriteOutcome Append(const std::uint8_t *bytes, std::size_t length) override {
    if (fd_ < 0) return {0, EBADF};
    // A locked output is the pass's for its whole run; once someone removed
    // it, what follows would go into a file nobody can see.
    if (locked_) {
      struct stat st {};
      if (::fstat(fd_, &st) != 0) return {0, errno};
      if (st.st_nlink == 0) return {0, ENOENT};
    }
    MakePrivate();
    return WriteAll(fd_, bytes, length);
  }

  long long ReadAt(std::uint64_t offset, std::uint8_t *bytes, std::size_t length) override {
    std::size_t got = 0;
    while (got < length) {
      const ssize_t n = ::pread(fd_, bytes + got, length - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -errno;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
  }

  // File systems without modes refuse the change; that is no reason to
  // lose a rescue.
  void MakePrivate() override {
    if (!makePrivate_ || fd_ < 0) return;
    ::fchmod(fd_, kPrivateFile);
    makePrivate_ = false;
  }

  int CutTo(std::uint64_t size) override {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
  }

  int Close() override {
    if (fd_ < 0) return 0;
    // Closing also drops the lock.
    return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
  }

  std::uint64_t SizeAtOpen() const override { return sizeAtOpen_; }

 private:
  int fd_;
  std::uint64_t sizeAtOpen_;
  bool locked_;
  bool makePrivate_;
};

FileOpening FailedFile(int fd, int error, NameRefusal refusal = NameRefusal::kNone) {
  if (fd >= 0) ::close(fd);
  return {nullptr, error, refusal};
}

int LockOf(int fd, FileLock lock) {
  if (lock == FileLock::kNone) return 0;
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

bool ValidName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

Owners Owners::OfThisProcess() {
  Owners owners;
  owners.self = ::geteuid();
  if (const std::optional<unsigned> person = InvokingUserId()) owners.person = static_cast<uid_t>(*person);
  return owners;
}

HeldFolder::HeldFolder(int fd, std::string path, Owners owners)
    : fd_(fd), path_(std::move(path)), owners_(owners), traits_(TraitsOfFolder(fd)) {
  if (path_.empty() || path_.back() != '/') path_ += '/';
}

HeldFolder::~HeldFolder() { ::close(fd_); }

FolderOpening HeldFolder::Open(const std::string &path, Owners owners) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {nullptr, errno, NameRefusal::kNone};
  return {std::unique_ptr<WritableFolder>(new HeldFolder(fd, path, owners)), 0, NameRefusal::kNone};
}

NameRefusal HeldFolder::Judge(const struct stat &info, bool folder) const {
  if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) return NameRefusal::kWrongType;
  // A second name of a file may lie anywhere, in another user's folder too.
  if (!folder && info.st_nlink > 1) return NameRefusal::kWrongType;
  if (!traits_.keepsOwners) return NameRefusal::kNone;
  if (info.st_uid != owners_.self && (!owners_.person || info.st_uid != *owners_.person))
    return NameRefusal::kForeignOwner;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return NameRefusal::kWritableByOthers;
  return NameRefusal::kNone;
}

FolderOpening HeldFolder::OpenFolder(std::string_view name) {
  if (!ValidName(name)) return {nullptr, EINVAL, NameRefusal::kNone};
  const std::string own(name);
  if (::mkdirat(fd_, own.c_str(), kPrivateFolder) != 0 && errno != EEXIST) return {nullptr, errno, NameRefusal::kNone};
  // Made just now or there before: judged the same way, after it is open,
  // so what is judged is what is used.
  const int fd = ::openat(fd_, own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    const bool wrongType = error == ELOOP || error == ENOTDIR;
    return {nullptr, error, wrongType ? NameRefusal::kWrongType : NameRefusal::kNone};
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return {nullptr, error, NameRefusal::kNone};
  }
  if (const NameRefusal refusal = Judge(info, true); refusal != NameRefusal::kNone) {
    ::close(fd);
    return {nullptr, 0, refusal};
  }
  return {std::unique_ptr<WritableFolder>(new HeldFolder(fd, path_ + own, owners_)), 0, NameRefusal::kNone};
}

FileOpening HeldFolder::OpenExisting(const std::string &name, FileLock lock) {
  const int fd = ::openat(fd_, name.c_str(), kFileFlags);
  if (fd < 0) {
    const int error = errno;
    // ELOOP: a link; ENXIO: a FIFO without a reader, a socket.
    const bool wrongType = error == ELOOP || error == ENXIO || error == EISDIR;
    return FailedFile(-1, error, wrongType ? NameRefusal::kWrongType : NameRefusal::kNone);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return FailedFile(fd, errno);
  if (const NameRefusal refusal = Judge(info, false); refusal != NameRefusal::kNone)
    return FailedFile(fd, 0, refusal);
  if (const int error = LockOf(fd, lock)) return FailedFile(fd, error);
  const bool makePrivate = (info.st_mode & 07777) != kPrivateFile;
  return {std::make_unique<HeldFile>(fd, static_cast<std::uint64_t>(info.st_size), lock != FileLock::kNone,
                                     makePrivate),
          0, NameRefusal::kNone};
}

FileOpening HeldFolder::OpenFile(std::string_view name, FileLock lock) {
  if (!ValidName(name)) return FailedFile(-1, EINVAL);
  const std::string own(name);
  // Most files a pass opens are new: one made here is a private regular
  // file of this process's, so it needs no look.
  const int created = ::openat(fd_, own.c_str(), kFileFlags | O_CREAT | O_EXCL, kPrivateFile);
  if (created >= 0) {
    if (const int error = LockOf(created, lock)) return FailedFile(created, error);
    return {std::make_unique<HeldFile>(created, 0, lock != FileLock::kNone), 0, NameRefusal::kNone};
  }
  if (errno != EEXIST) return FailedFile(-1, errno);
  return OpenExisting(own, lock);
}

FileOpening HeldFolder::OpenFileReplacingForeign(std::string_view name, FileLock lock) {
  FileOpening opened = OpenFile(name, lock);
  if (opened.refusal == NameRefusal::kNone) return opened;
  const std::string own(name);
  // Whatever is under the name goes, a link as a link; a folder stays and
  // refuses. Anything made in between makes the new file's open fail.
  if (::unlinkat(fd_, own.c_str(), 0) != 0) return opened;
  const int created = ::openat(fd_, own.c_str(), kFileFlags | O_CREAT | O_EXCL, kPrivateFile);
  if (created < 0) return opened;
  if (const int error = LockOf(created, lock)) return FailedFile(created, error);
  return {std::make_unique<HeldFile>(created, 0, lock != FileLock::kNone), 0, NameRefusal::kNone};
}

int HeldFolder::RenameWithoutReplacing(std::string_view from, std::string_view to) {
  if (!ValidName(from) || !ValidName(to)) return EINVAL;
  const std::string source(from);
  const std::string target(to);
  if (::renameat2(fd_, source.c_str(), fd_, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename without replacing: look first. The
  // caller holds the folder's lock, so nothing of ours appears in between.
  struct stat st {};
  if (::fstatat(fd_, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(fd_, source.c_str(), fd_, target.c_str()) == 0 ? 0 : errno;
}

WritableFolder::Moved HeldFolder::MoveToEndOf(std::string_view from, std::string_view to) {
  if (!ValidName(from)) return {EINVAL, 0};
  const std::string source(from);
  const int in = ::openat(fd_, source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return {errno, 0};
  struct stat info {};
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return {EINVAL, 0};
  }
  FileOpening out = OpenFile(to, FileLock::kNone);
  if (!out.file) {
    ::close(in);
    return {out.error != 0 ? out.error : EPERM, 0};
  }
  const std::uint64_t offset = out.file->SizeAtOpen();
  std::uint8_t buffer[64 * 1024];
  int error = 0;
  while (error == 0) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    error = out.file->Append(buffer, static_cast<std::size_t>(n)).error;
  }
  ::close(in);
  if (error != 0) out.file->CutTo(offset);
  if (const int closed = out.file->Close(); error == 0) error = closed;
  if (error == 0 && ::unlinkat(fd_, source.c_str(), 0) != 0) error = errno;
  return {error, offset};
}

int HeldFolder::ReplaceFile(std::string_view name, std::string_view bytes, unsigned mode) {
  if (!ValidName(name)) return EINVAL;
  const std::string target(name);
  std::random_device random;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kTempNameTries && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".new%08x", random());
    temp = target + suffix;
    fd = ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFile);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int error = WriteAll(fd, reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()).error;
  if (error == 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0 && traits_.keepsOwners) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(fd_, temp.c_str(), fd_, target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(fd_, temp.c_str(), 0);
    return error;
  }
  // Makes the rename durable; the new file is in place whatever this says.
  ::fsync(fd_);
  return 0;
}

std::uint64_t HeldFolder::CountNames() {
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR *dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return 0;
  }
  std::uint64_t names = 0;
  while (const struct dirent *entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") ++names;
  }
  ::closedir(dir);
  return names;
}

}  // namespace orlamo
