// Writes, under DEST, a file of the same name and size for every file under
// SOURCE (one open, write and close each, as a pass writes its run files)
// and prints how long the writing took: the least time any pass that leaves
// those files can take on this file system. The listing is not timed.
// Usage: write_like_files SOURCE DEST

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Listed {
  std::string path;  // under DEST
  std::size_t size;
};

bool WriteFile(const std::string &path, const std::vector<char> &bytes, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes.data(), size) == static_cast<ssize_t>(size);
  return ::close(fd) == 0 && written;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_like_files SOURCE DEST\n");
    return 2;
  }
  const fs::path source = argv[1], dest = argv[2];
  std::vector<Listed> files;
  std::vector<fs::path> folders;
  std::size_t largest = 0;
  std::error_code error;
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(source, error)) {
    const fs::path relative = fs::relative(entry.path(), source);
    if (entry.is_directory()) {
      folders.push_back(relative);
    } else if (entry.is_regular_file()) {
      files.push_back({(dest / relative).string(), static_cast<std::size_t>(entry.file_size())});
      largest = std::max(largest, files.back().size);
    }
  }
  if (error) {
    std::fprintf(stderr, "write_like_files: %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  const std::vector<char> bytes(largest, 'a');
  const auto start = std::chrono::steady_clock::now();
  fs::create_directories(dest, error);
  for (const fs::path &folder : folders) fs::create_directories(dest / folder, error);
  for (const Listed &file : files) {
    if (!WriteFile(file.path, bytes, file.size)) {
      std::perror(file.path.c_str());
      return 1;
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%zu files written in %.3f s\n", files.size(), took.count());
  return 0;
}
