#pragma once
// Reading a file that a pass wrote, below the folder it wrote into, when
// anyone may have changed that folder since: no link is followed on the
// way (a folder swapped for a link reaches nothing outside), and only a
// regular file is read (a FIFO would block for ever, a device never end).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orlamo {

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile &) = delete;
  ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

  // Bytes read (0 at the end), or -errno.
  long long ReadAt(std::uint64_t offset, void *bytes, std::size_t length) const;
  // Its size when it was opened.
  std::uint64_t Size() const { return size_; }

 private:
  int fd_;
  std::uint64_t size_;
};

struct ReadOpening {
  std::unique_ptr<ReadOnlyFile> file;
  int error = 0;            // errno of the failure
  bool notRegular = false;  // something other than a regular file is there
};

// Opens `relative` ("index.tsv", "text/g0000/O4096-docx.txt") below
// `folder`. A name with an empty, "." or ".." part, or a leading '/', is
// refused with EINVAL.
ReadOpening OpenRegularBeneath(const std::string &folder, std::string_view relative);

}  // namespace orlamo
