#pragma once
// `dravik-recover index DEST [--grep TEXT]`: the index a thorough pass wrote,
// as a table a person can read, or only the runs that hold a text.

#include <cstdio>
#include <string>

namespace orlamo {

int RunIndexCommand(const std::string &destination, const std::string &grep, std::FILE *out, std::FILE *err);

}  // namespace orlamo
