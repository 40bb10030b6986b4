#pragma once
// Starting another program of the suite: the program file itself is
// executed, no shell reads the path, so blanks and shell characters in it
// need no quoting.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace orlamo {

struct StartResult {
  bool started = false;
  pid_t pid = -1;     // when started
  std::string error;  // when not
};

// Starts `path` with `argument` as its one argument, or with no argument
// when `argument` is empty. Nobody has to wait: the caller may ignore the
// result. A caller that lives on should reap the child (waitpid on `pid`)
// or it stays a zombie until the caller ends.
StartResult StartProgram(const std::string &path, std::string_view argument);

}  // namespace orlamo
