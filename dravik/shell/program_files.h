#pragma once
// The suite's program files in the installation folder, and the paths a
// window may be given.

#include <string>
#include <string_view>

namespace orlamo {

inline constexpr std::string_view kSplashProgram = "Splash";
inline constexpr std::string_view kHelpProgram = "Help";

// Longest file path the system takes, terminating NUL included.
inline constexpr std::size_t kPathLimit = 4096;

struct ProgramPath {
  bool ok = false;
  std::string path;  // when ok
};

// `folder` (which ends with its separator, as stored) followed directly by
// the program's name. Refused when the path would not fit kPathLimit.
ProgramPath ProgramFilePath(std::string_view folder, std::string_view program);

// True when `folder` followed by `name` fits kPathLimit.
bool PathFits(std::string_view folder, std::string_view name);

// True when a file of that path can be opened for reading.
bool ProgramFileReadable(const std::string &path);

}  // namespace orlamo
