#pragma once
// The destination folder as the window keeps it: the chosen folder with
// exactly one trailing '/', so the output file names follow it directly.

#include <optional>
#include <string>
#include <string_view>

namespace orlamo {

// The stored form of a folder the picker returned, or nothing when the
// folder with the longer output file name would not fit the path limit.
std::optional<std::string> StoredDestination(std::string_view chosen);

}  // namespace orlamo
