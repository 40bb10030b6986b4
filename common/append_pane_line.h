#pragma once
// The text of a multi-line pane grown by one line: the panes keep CR LF
// between lines, as their stored texts do.

#include <string>
#include <string_view>

namespace orlamo {

// `text` followed by CR LF and `line`; just `line` when `text` is empty.
std::string AppendPaneLine(std::string_view text, std::string_view line);

}  // namespace orlamo
