#pragma once
// Reading a topic file into the lines of a pane.

#include <cstddef>
#include <string>
#include <vector>

namespace orlamo::help {

// The longest piece of a file line that becomes one pane line; a longer
// line is shown as several pane lines.
constexpr std::size_t kPaneLineLength = 119;

struct TopicLines {
  bool opened = false;
  std::vector<std::string> lines;  // UTF-8, in file order
};

// The lines of the Windows-1252 file at `path`, without their line ends
// (LF or CR LF), each cut into pieces of at most kPaneLineLength bytes. A
// last line without a line end counts like any other; an empty file gives
// no line. `opened` is false when the file cannot be opened or is not a
// regular file.
TopicLines ReadTopicLines(const std::string &path);

}  // namespace orlamo::help
