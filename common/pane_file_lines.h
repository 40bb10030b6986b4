#pragma once
// The lines of a stored text file (help topics, the licence) as a
// multi-line pane shows them.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orlamo {

// The longest piece of a file line that becomes one pane line; a longer
// line is shown as several pane lines.
inline constexpr std::size_t kPaneLineLength = 119;

// The file's lines without their line ends (LF or CR LF), each cut into
// pieces of at most kPaneLineLength bytes, bytes as stored. A last line
// without a line end counts like any other; an empty file gives no line.
// Nothing when the file cannot be opened or is not a regular file.
std::optional<std::vector<std::string>> ReadPaneFileLines(const std::string &path);

}  // namespace orlamo
