#pragma once
// Running another program to its end, with the terminal of this one: its
// arguments are passed as they are, no shell reads them.

#include <string>
#include <vector>

namespace orlamo {

struct ProgramEnd {
  bool ran = false;  // false: it could not be started (see error)
  int error = 0;     // errno of the failed start; ENOENT: not installed
  int status = -1;   // its exit status, or 128 + the signal that ended it
};

// `arguments[0]` is looked for in PATH.
ProgramEnd RunProgramToEnd(const std::vector<std::string> &arguments);

}  // namespace orlamo
