// Writes a settings file as an installation does: the language and the
// installation folder. For running the programs from a build tree.
//
// Usage: orlamo-write-settings FILE LANGUAGE INSTALL_FOLDER

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/settings_file.h"
#include "common/settings_record.h"

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE LANGUAGE INSTALL_FOLDER\n", argv[0]);
    return 2;
  }
  const int language = std::atoi(argv[2]);
  std::string folder = argv[3];
  if (folder.empty() || folder.back() != '/') folder += '/';
  const orlamo::InstallerRecordResult made = orlamo::MakeInstallerSettingsRecord(language, folder);
  if (!made.ok) {
    std::fprintf(stderr, "%s: %s\n", argv[0], made.error.c_str());
    return 1;
  }
  const orlamo::SettingsWriteResult written = orlamo::WriteSettingsRecord(argv[1], made.record);
  if (!written.ok()) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], written.detail.c_str());
    return 1;
  }
  return 0;
}
