/*
 * Opens a disk or disk image read-only and serves reads from it. OpenRawDevice tries O_DIRECT
 * first and clears O_NONBLOCK only once the descriptor is shown to be a disk. RawDevice hands
 * itself to a DirectReader as its ReadChannel, and reads come back through Direct or Buffered.
 * Buffered turns O_DIRECT off for its read when it is on, drops what it read from the page cache
 * and turns O_DIRECT back on while the reader is still direct. fdDirect_ records the flag actually
 * set on the descriptor.
 */
#include "platform/raw_device.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/direct_reader.h"

namespace orlamo {
namespace {

constexpr std::size_t kClassicSectorSize = 512;

// Reads until `length` bytes, end of file or an error; retries EINTR.
ReadOutcome PreadFully(int fd, std::uint64_t offset, std::uint8_t *buffer, std::size_t length) {
  ReadOutcome out;
  while (out.bytes < length) {
    const ssize_t got = ::pread(fd, buffer + out.bytes, length - out.bytes,
                                static_cast<off_t>(offset + out.bytes));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out.error = errno;
      return out;
    }
    // End of file gives a short count with error 0.
    if (got == 0) return out;
    out.bytes += static_cast<std::size_t>(got);
  }
  return out;
}

// The unit direct reads of `fd` must be aligned to: the logical sector size
// of a block device; for a file, what its file system reports, else 512.
std::size_t DirectAlignment(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return kClassicSectorSize;
  int logical = 0;
  // A block device reports its logical sector size.
  if (S_ISBLK(st.st_mode) && ::ioctl(fd, BLKSSZGET, &logical) == 0 && logical > 0)
    return static_cast<std::size_t>(logical);
#ifdef STATX_DIOALIGN
  struct statx sx {};
  // Where statx reports direct-I/O alignment, the larger of the offset and memory alignments is
  // used: offset 512 with memory 4096 gives 4096.
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &sx) == 0 && (sx.stx_mask & STATX_DIOALIGN) != 0 &&
      sx.stx_dio_offset_align != 0)
    return std::max<std::size_t>(sx.stx_dio_offset_align, sx.stx_dio_mem_align);
#endif
  return kClassicSectorSize;
}

class RawDevice final : public BlockDevice, private ReadChannel {
 public:
  RawDevice(std::string path, int fd, bool direct)
      : path_(std::move(path)),
        fd_(fd),
        fdDirect_(direct),
        reader_(*this, direct ? DirectAlignment(fd) : kClassicSectorSize, direct) {
    // Readahead hint for buffered reading only; direct reads bypass the cache.
    if (!direct) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  ~RawDevice() override { ::close(fd_); }
  RawDevice(const RawDevice &) = delete;
  RawDevice &operator=(const RawDevice &) = delete;

  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    return reader_.ReadAt(offset, buffer, length);
  }

  // A regular file's size comes from fstat and a block device's from BLKGETSIZE64; any other kind
  // gives nothing.
  std::optional<std::uint64_t> SizeInBytes() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    if (S_ISREG(st.st_mode)) return static_cast<std::uint64_t>(st.st_size);
    std::uint64_t size = 0;
    if (S_ISBLK(st.st_mode) && ::ioctl(fd_, BLKGETSIZE64, &size) == 0) return size;
    return std::nullopt;
  }

  const std::string &Path() const override { return path_; }

  std::uint32_t LogicalSectorSize() const override {
    struct stat st {};
    int logical = 0;
    // Only a multiple of 512 is taken: 4096 gives 4096, an odd value gives 512, as does anything
    // that is not a block device.
    if (::fstat(fd_, &st) == 0 && S_ISBLK(st.st_mode) && ::ioctl(fd_, BLKSSZGET, &logical) == 0 && logical >= 512 &&
        logical % 512 == 0)
      return static_cast<std::uint32_t>(logical);
    return 512;
  }

 private:
  ReadOutcome Direct(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    return PreadFully(fd_, offset, buffer, length);
  }

  // Through the page cache: O_DIRECT is off for this read, and for good
  // once the reader gave direct reads up.
  ReadOutcome Buffered(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    // If O_DIRECT cannot be cleared, the read fails with EIO rather than being issued with the
    // flag still on.
    if (fdDirect_ && !SetDirect(false)) return {0, EIO};
    const ReadOutcome out = PreadFully(fd_, offset, buffer, length);
    // Drop what was read from the page cache so a whole-disk pass does not
    // push everything else out of memory.
    ::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(out.bytes), POSIX_FADV_DONTNEED);
    // If turning it back on fails, fdDirect_ stays false and later buffered reads skip the
    // clearing step.
    if (reader_.IsDirect()) SetDirect(true);
    return out;
  }

  bool SetDirect(bool on) {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) != 0) return false;
    fdDirect_ = on;
    return true;
  }

  std::string path_;
  int fd_;
  bool fdDirect_;
  DirectReader reader_;
};

// What keeps an opened path from being a disk.
NotADisk CheckDisk(int fd) {
  struct stat st {};
  // A descriptor that fstat cannot describe is treated as some other kind.
  if (::fstat(fd, &st) != 0) return NotADisk::kOtherKind;
  if (S_ISDIR(st.st_mode)) return NotADisk::kDirectory;
  std::uint64_t size = 0;
  if (S_ISREG(st.st_mode)) {
    size = static_cast<std::uint64_t>(st.st_size);
  } else if (!S_ISBLK(st.st_mode) || ::ioctl(fd, BLKGETSIZE64, &size) != 0) {
    return NotADisk::kOtherKind;
  }
  // Anything under 512 bytes is refused: a 100-byte image gives kUnderOneSector.
  return size < kClassicSectorSize ? NotADisk::kUnderOneSector : NotADisk::kNone;
}

int OpenWithoutWaiting(const std::string &path, int flags) {
  // O_NONBLOCK keeps the open from waiting on a FIFO or similar node.
  return ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

}  // namespace

OpenResult OpenRawDevice(const std::string &path) {
  OpenResult result;
  int fd = OpenWithoutWaiting(path, O_DIRECT);
  bool direct = fd >= 0;
  // EINVAL means the file system refuses O_DIRECT; the retry opens buffered and direct stays
  // false.
  if (fd < 0 && errno == EINVAL) fd = OpenWithoutWaiting(path, 0);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  result.notADisk = CheckDisk(fd);
  const int flags = ::fcntl(fd, F_GETFL);
  // The descriptor becomes blocking only when it is a disk; a failure here reports errno and the
  // descriptor is closed.
  if (result.notADisk == NotADisk::kNone && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
    result.error = errno;
  if (result.notADisk != NotADisk::kNone || result.error != 0) {
    ::close(fd);
    return result;
  }
  result.device = std::make_unique<RawDevice>(path, fd, direct);
  return result;
}

}  // namespace orlamo
