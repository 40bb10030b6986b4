/*
 * Gives tests throwaway folders, temporary environment variables and byte-exact file reads and
 * writes. TempFolder and ScopedEnv undo their effect in their destructors, so a test's changes end
 * with its scope, and both forbid copying so that undo runs once.
 */
#pragma once
// Scratch folders, environment overrides and raw file bytes for the tests.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace orlamo::testing {

// A fresh folder under the temp folder, removed with its content.
class TempFolder {
 public:
  explicit TempFolder(const std::string &suffix = "") {
    std::string pattern = (std::filesystem::temp_directory_path() / "orlamo-common-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX of pattern in place; on failure path_ stays empty and no suffix
    // folder is made.
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    // The suffix may hold blanks or slashes; create_directories makes every level under the
    // mkdtemp folder.
    if (!suffix.empty() && !path_.empty()) {
      path_ += "/" + suffix;
      std::filesystem::create_directories(path_);
    }
    // root_ is the mkdtemp folder itself, not the suffixed path, so the destructor removes the
    // suffix folder along with everything else made inside it.
    root_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::string &path() const { return path_; }
  std::string File(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string root_;
  std::string path_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, const std::optional<std::string> &value) : name_(name) {
    // The old value is copied before setenv can overwrite it; a variable that was unset leaves
    // old_ empty, so the destructor unsets it again.
    if (const char *old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

 private:
  // The caller's pointer is kept as given, so the name it points at must outlive this object.
  const char *name_;
  std::optional<std::string> old_;
};

inline void WriteBytes(const std::string &path, const std::vector<std::uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Binary mode with truncation makes the file hold exactly these bytes and nothing left from
  // before.
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bare names in directory_iterator order, which the standard leaves unspecified, so a caller
// needing a fixed order has to sort.
inline std::vector<std::string> FolderEntries(const std::string &path) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(path))
    names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace orlamo::testing
