#pragma once
// The work of the installer's Install step: the desktop entry when asked
// for, the free-space check, the copies of the payload in list order and
// the menu entries. No Qt here; the window shows what it is handed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlamo {

// What the Install step needs from the window it runs in.
class InstallStepWindow {
 public:
  virtual ~InstallStepWindow() = default;
  virtual void ShowMessage(std::string_view text) = 0;
  virtual void SetCaption(std::string_view caption) = 0;
};

using FreeBytesQuery = std::function<std::optional<std::uint64_t>(const std::string &path)>;

// The suite and its help files take about 5 MB.
inline constexpr std::uint64_t kRequiredFreeKilobytes = 5020;

struct InstallRequest {
  std::string installFolder;  // ends with '/'
  std::string payloadFolder;  // no trailing '/'
  bool desktopEntry = false;
  // A machine-wide installation by root: polkit actions, and entries that
  // start Dravik and Uninstall through pkexec.
  bool withRights = false;
};

enum class InstallStepStatus {
  kDone,
  kDiskFull,      // stopped before any copy
  kCopiesFailed,  // some payload files are still in the payload folder
};

struct InstallStepResult {
  InstallStepStatus status = InstallStepStatus::kDone;
  std::vector<std::string> installed;
  std::vector<std::string> missing;   // no payload file: not installed
  std::vector<std::string> readOnly;  // an earlier read-only file was kept
  std::vector<std::string> failed;    // payload present, copy failed
  std::string firstFailure;           // the system's reason for failed[0]
};

// Runs the Install step. Payload files are deleted only after their copy
// succeeded, so a failed step can be run again with the same payload.
InstallStepResult RunInstallStep(const InstallRequest &request, const FreeBytesQuery &freeBytes,
                                 InstallStepWindow &window);

}  // namespace orlamo
