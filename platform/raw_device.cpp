#include "platform/raw_device.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/aligned_buffer.h"

namespace orlamo {
namespace {

constexpr std::size_t kDirectAlignment = AlignedBuffer::kAlignment;
// Unaligned requests under O_DIRECT go through a bounce buffer of this size.
constexpr std::size_t kBounceSize = 1 << 20;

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
    if (got == 0) return out;
    out.bytes += static_cast<std::size_t>(got);
  }
  return out;
}

bool IsAligned(std::uint64_t offset, const std::uint8_t *buffer, std::size_t length) {
  return offset % kDirectAlignment == 0 && length % kDirectAlignment == 0 &&
         reinterpret_cast<std::uintptr_t>(buffer) % kDirectAlignment == 0;
}

class RawDevice final : public BlockDevice {
 public:
  RawDevice(std::string path, int fd, bool direct) : path_(std::move(path)), fd_(fd), direct_(direct) {
    if (!direct_) AdviseBuffered();
  }
  ~RawDevice() override { ::close(fd_); }
  RawDevice(const RawDevice &) = delete;
  RawDevice &operator=(const RawDevice &) = delete;

  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    if (!direct_) return ReadBuffered(offset, buffer, length);
    const ReadOutcome out = IsAligned(offset, buffer, length) ? PreadFully(fd_, offset, buffer, length)
                                                              : ReadThroughBounce(offset, buffer, length);
    // Some devices and file systems refuse direct I/O of this shape: go on
    // buffered for good rather than fail reads that would succeed.
    if (out.error == EINVAL && out.bytes == 0 && SwitchToBuffered()) return ReadBuffered(offset, buffer, length);
    return out;
  }

  std::optional<std::uint64_t> SizeInBytes() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    if (S_ISREG(st.st_mode)) return static_cast<std::uint64_t>(st.st_size);
    std::uint64_t size = 0;
    if (S_ISBLK(st.st_mode) && ::ioctl(fd_, BLKGETSIZE64, &size) == 0) return size;
    return std::nullopt;
  }

  const std::string &Path() const override { return path_; }

 private:
  // Reads the aligned span around the request and copies the asked part out.
  ReadOutcome ReadThroughBounce(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) {
    if (bounce_.size() == 0) bounce_ = AlignedBuffer(kBounceSize);
    ReadOutcome out;
    while (out.bytes < length) {
      const std::uint64_t want = offset + out.bytes;
      const std::uint64_t start = want / kDirectAlignment * kDirectAlignment;
      const std::size_t skip = static_cast<std::size_t>(want - start);
      const std::size_t span = std::min(kBounceSize, RoundUp(skip + (length - out.bytes)));
      const ReadOutcome got = PreadFully(fd_, start, bounce_.data(), span);
      const std::size_t usable = got.bytes > skip ? std::min(got.bytes - skip, length - out.bytes) : 0;
      std::memcpy(buffer + out.bytes, bounce_.data() + skip, usable);
      out.bytes += usable;
      if (got.bytes < span) {
        out.error = got.error;
        return out;
      }
    }
    return out;
  }

  ReadOutcome ReadBuffered(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) {
    const ReadOutcome out = PreadFully(fd_, offset, buffer, length);
    // Drop what was read from the page cache so a whole-disk pass does not
    // push everything else out of memory.
    ::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(out.bytes), POSIX_FADV_DONTNEED);
    return out;
  }

  bool SwitchToBuffered() {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) != 0) return false;
    direct_ = false;
    AdviseBuffered();
    return true;
  }

  void AdviseBuffered() { ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL); }

  static std::size_t RoundUp(std::size_t n) { return (n + kDirectAlignment - 1) / kDirectAlignment * kDirectAlignment; }

  std::string path_;
  int fd_;
  bool direct_;
  AlignedBuffer bounce_;
};

}  // namespace

OpenResult OpenRawDevice(const std::string &path) {
  OpenResult result;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECT);
  bool direct = fd >= 0;
  if (fd < 0 && errno == EINVAL) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  result.device = std::make_unique<RawDevice>(path, fd, direct);
  return result;
}

}  // namespace orlamo
