// Build-time helper of the delivery and the package, so that both use the
// installer's own list and record:
//   installed_files_tool list               the installed names, one a line
//   installed_files_tool settings DIR/ OUT   the settings file of an
//                                            installation in DIR/, English

#include <cstdio>
#include <cstring>
#include <fstream>

#include "common/installed_file_list.h"
#include "common/settings_record.h"

namespace {

int PrintList() {
  for (const std::string &name : orlamo::InstalledFileList()) std::printf("%s\n", name.c_str());
  return 0;
}

int WriteSettings(const char *folder, const char *out) {
  const orlamo::InstallerRecordResult record = orlamo::MakeInstallerSettingsRecord(1, folder);
  if (!record.ok) {
    std::fprintf(stderr, "%s\n", record.error.c_str());
    return 1;
  }
  const orlamo::SettingsFileBytes bytes = orlamo::SettingsFileBytesOf(record.record);
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.flush()) return 0;
  std::fprintf(stderr, "cannot write %s\n", out);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::strcmp(argv[1], "list") == 0) return PrintList();
  if (argc == 4 && std::strcmp(argv[1], "settings") == 0) return WriteSettings(argv[2], argv[3]);
  std::fprintf(stderr, "usage: %s list | settings FOLDER/ OUTPUT\n", argv[0]);
  return 2;
}
