#pragma once
// Uninstall: finds the installation through the settings file, copies the
// removal program U from it into a scratch folder of the user's own and
// starts that copy, so U can remove the installation folder it came from.

#include <functional>
#include <string>
#include <string_view>

#include "common/start_program.h"

namespace orlamo {

struct UninstallerServices {
  std::function<void(std::string_view text)> showMessage;
  std::function<StartResult(const std::string &program)> start;
};

// Exit codes of Uninstall.
inline constexpr int kRemovalStarted = 2;
inline constexpr int kUninstallFailed = 1;

// Runs the whole uninstaller and gives its exit code.
int RunUninstaller(const UninstallerServices &services);

}  // namespace orlamo
