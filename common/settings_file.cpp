#include "common/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/held_folder.h"

namespace orlamo {

namespace {

// What the name of the file a write creates beside the settings file
// adds to it (see WritableFolder::ReplaceFile).
constexpr char kTempSuffix[] = ".new00000000";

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

  // Written under a new name of its own in the held folder and renamed
  // over the old file, so that a reader sees the old file or the new one,
  // and nothing planted at a name is written through.
  const std::string folderPath = FolderOf(path);
  const FolderOpening folder = HeldFolder::Open(folderPath);
  if (!folder.folder) return Failed(SettingsWriteStatus::kOpenFailed, SystemError(folderPath.c_str(), folder.error));
  const SettingsFileBytes bytes = SettingsFileBytesOf(record);
  const int error = folder.folder->ReplaceFile(
      path.substr(path.rfind('/') + 1), std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()),
      mode);
  if (error == EACCES || error == EPERM || error == EROFS)
    return Failed(SettingsWriteStatus::kOpenFailed, SystemError(folderPath.c_str(), error));
  if (error != 0) return Failed(SettingsWriteStatus::kWriteFailed, SystemError(path.c_str(), error));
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
