#pragma once
// The small file and tool helpers the disk tests build their images with.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace orlamo::testing {

using ScratchDir = TempDir;

// Writes `bytes` at `offset` of `path`, creating the file; the file keeps
// whatever else it held, so a write far out leaves a hole before it.
inline bool WriteAt(const std::string &path, std::uint64_t offset, const std::vector<std::uint8_t> &bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 && done == bytes.size();
}

// A file of `size` zero bytes (a hole on file systems that have them).
inline bool MakeEmptyImage(const std::string &path, std::uint64_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

inline std::vector<std::uint8_t> ReadWholeFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command line quietly; true when it exited with 0.
inline bool RunQuietly(const std::string &command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Deterministic bytes that differ from sector to sector and from zeros and
// 0xE5 fills, as a function of the absolute byte offset.
inline std::uint8_t PatternByte(std::uint64_t offset) {
  const std::uint64_t sector = offset / 512;
  return static_cast<std::uint8_t>((offset * 131 + sector * 7 + 1) % 251 + 1);
}

}  // namespace orlamo::testing
