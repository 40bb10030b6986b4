#pragma once
// The folder the two output files go to.

#include <string>

namespace orlamo {

struct DestinationCheck {
  bool ok = false;
  std::string folder;  // ends with '/'
  std::string error;
};

// The folder must exist and be writable; it is given with or without a
// trailing slash. Nothing is created here.
DestinationCheck CheckDestinationFolder(const std::string &given);

}  // namespace orlamo
