#pragma once
// A machine of its own for installer and uninstaller tests: the temporary
// folder, the home folder, the system folder of the settings file and the
// parent of the installation folder all point into one test folder, and
// the XDG overrides and the marks of pkexec and sudo are cleared so the
// defaults under $HOME are used.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/tests/test_files.h"
#include "tests/support/temp_dir.h"

namespace orlamo::testing {

class InstallSandbox {
 public:
  InstallSandbox()
      : tmp_(Made("tmp")),
        home_(Made("home")),
        system_(Made("etc")),
        programs_(Made("Program Files")),
        polkit_(Made("polkit-1/actions")),
        tmpEnv_("TMPDIR", tmp_),
        homeEnv_("HOME", home_),
        systemEnv_("ORLAMO_SYSTEM_DIR", system_),
        programsEnv_("ORLAMO_PROGRAM_FILES", programs_),
        polkitEnv_("ORLAMO_POLKIT_ACTIONS", polkit_),
        desktopEnv_("XDG_DESKTOP_DIR", std::nullopt),
        dataEnv_("XDG_DATA_HOME", std::nullopt),
        pkexecEnv_("PKEXEC_UID", std::nullopt),
        sudoEnv_("SUDO_UID", std::nullopt) {}

  bool Ok() const { return root_.Ok(); }
  const std::string &Tmp() const { return tmp_; }
  const std::string &Home() const { return home_; }
  std::string PayloadFolder() const { return tmp_ + "/Vexlin"; }
  std::string InstallFolder() const { return programs_ + "/Tekvora OrlamoRecovery/"; }
  std::string ProgramFiles() const { return programs_; }
  std::string MenuFolder() const { return home_ + "/.local/share/applications/Tekvora OrlamoRecovery"; }
  std::string DesktopEntry() const { return home_ + "/Desktop/Dravik.desktop"; }
  std::string SettingsPath() const { return system_ + "/propORLAMO.pro"; }
  std::string PolkitPolicy() const { return polkit_ + "/com.tekvora.orlamorecovery.installed.policy"; }

  // The payload folder as a delivery leaves it: ours alone.
  bool MakePayloadFolder() const { return ::mkdir(PayloadFolder().c_str(), 0700) == 0; }

  static bool Exists(const std::string &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
  }

 private:
  std::string Made(const std::string &name) {
    const std::string path = root_.File(name);
    std::filesystem::create_directories(path);
    return path;
  }

  TempDir root_;
  std::string tmp_, home_, system_, programs_, polkit_;
  ScopedEnv tmpEnv_, homeEnv_, systemEnv_, programsEnv_, polkitEnv_, desktopEnv_, dataEnv_, pkexecEnv_, sudoEnv_;
};

}  // namespace orlamo::testing
