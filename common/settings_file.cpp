#include "common/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/write_all.h"

namespace orlamo {

namespace {

// mkstemp's pattern appended to the settings path for the file a write
// creates beside it.
constexpr char kTempSuffix[] = ".XXXXXX";

std::string SystemError(const char *what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// Reads up to `count` bytes from the start of the file, looping over short
// reads and EINTR. Returns false when the file cannot be opened or is not a
// regular file; `bytes` then is empty. A read error ends the data early.
bool ReadFilePrefix(const std::string &path, std::size_t count, std::vector<std::uint8_t> &bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  bytes.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, bytes.data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return true;
}

std::string FolderOf(const std::string &path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename durable; a failure here leaves the new file in place
// and readable, so it is not reported.
void SyncFolder(const std::string &path) {
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

SettingsWriteResult Failed(SettingsWriteStatus status, std::string detail) {
  return {status, std::move(detail)};
}

// Replacing a file the user may not write would change it behind its
// permissions; refuse as if it could not be opened for writing.
bool ExistingFileRefusesWriting(const std::string &path, std::string &detail, mode_t &mode) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  mode = info.st_mode & 07777;
  if (S_ISREG(info.st_mode) && ::access(path.c_str(), W_OK) != 0) {
    detail = SystemError(path.c_str(), errno);
    return true;
  }
  return false;
}

}  // namespace

SettingsPathResult SettingsFilePath() {
  SettingsPathResult result;
  const char *dir = std::getenv(kSystemDirVariable);
  const std::string folder = (dir != nullptr && *dir != '\0') ? dir : kDefaultSystemDir;
  std::string path = folder + "/" + kSettingsFileName;
  // PATH_MAX counts the terminating NUL.
  if (path.size() + sizeof(kTempSuffix) > PATH_MAX) {
    result.error = "The settings folder path is too long (" + std::to_string(folder.size()) +
                   " characters): " + kSystemDirVariable + " must name a shorter path.";
    return result;
  }
  result.path = std::move(path);
  result.ok = true;
  return result;
}

bool SettingsFileExists(const std::string &path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadSettingsRecord(const std::string &path, SettingsRecord &record) {
  std::vector<std::uint8_t> prefix;
  if (!ReadFilePrefix(path, kSettingsRecordSize, prefix)) return false;
  SettingsRecordBytes bytes = SettingsRecordToBytes(record);
  std::copy(prefix.begin(), prefix.end(), bytes.begin());
  record = SettingsRecordFromBytes(bytes);
  return true;
}

bool CheckSettingsFile(const std::string &path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFilePrefix(path, kSettingsFileSize, bytes)) return false;
  if (bytes.size() < kSettingsRecordSize) return false;
  std::uint32_t stored = 0;
  for (std::size_t i = kSettingsRecordSize; i < bytes.size(); ++i)
    stored |= std::uint32_t{bytes[i]} << (8 * (i - kSettingsRecordSize));
  const std::int32_t expected = static_cast<std::int8_t>(bytes[kSettingsRecordSize - 1]);
  return static_cast<std::int32_t>(stored) == expected;
}

SettingsWriteResult WriteSettingsRecord(const std::string &path, const SettingsRecord &record) {
  std::string detail;
  mode_t mode = 0644;
  if (ExistingFileRefusesWriting(path, detail, mode))
    return Failed(SettingsWriteStatus::kOpenFailed, std::move(detail));

  std::string tempPath = path + kTempSuffix;
  const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0) return Failed(SettingsWriteStatus::kOpenFailed, SystemError(FolderOf(path).c_str(), errno));

  const SettingsFileBytes bytes = SettingsFileBytesOf(record);
  int error = 0;
  if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes.data(), bytes.size()).Complete() || ::fsync(fd) != 0)
    error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(tempPath.c_str());
    return Failed(SettingsWriteStatus::kWriteFailed, SystemError(tempPath.c_str(), error));
  }
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(tempPath.c_str());
    return Failed(SettingsWriteStatus::kWriteFailed, SystemError(path.c_str(), renameError));
  }
  SyncFolder(path);
  return {SettingsWriteStatus::kWritten, {}};
}

int LanguageFromSettingsOr(int fallback) {
  const SettingsPathResult path = SettingsFilePath();
  if (!path.ok || !SettingsFileExists(path.path)) return fallback;
  SettingsRecord record = MakeDefaultSettingsRecord();
  if (!ReadSettingsRecord(path.path, record)) return fallback;
  return LanguageOf(record);
}

}  // namespace orlamo
