#pragma once
// Installer payloads for tests: stand-ins for the suite's files under their
// installed names, each with a content of its own so a test can tell which
// copy ended up where. Program stand-ins are executable shell scripts.

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/installed_file_list.h"

namespace orlamo::testing {

inline std::string PayloadContent(const std::string &name) { return "payload of " + name + "\n"; }

inline bool IsProgramName(const std::string &name) { return name.find('.') == std::string::npos; }

// Writes every name of `names` into `folder`; programs get mode 0755.
inline bool WritePayload(const std::string &folder, const std::vector<std::string> &names) {
  for (const std::string &name : names) {
    const std::string path = folder + "/" + name;
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      if (IsProgramName(name))
        out << "#!/bin/sh\n# " << PayloadContent(name);
      else
        out << PayloadContent(name);
      if (!out) return false;
    }
    if (::chmod(path.c_str(), IsProgramName(name) ? 0755 : 0644) != 0) return false;
  }
  return true;
}

inline bool WriteWholePayload(const std::string &folder) { return WritePayload(folder, InstalledFileList()); }

}  // namespace orlamo::testing
