/*
 * Grows a pane's text by one line, putting CR LF between lines but never before the first one.
 */
#include "common/append_pane_line.h"

namespace orlamo {

std::string AppendPaneLine(std::string_view text, std::string_view line) {
  std::string out;
  out.reserve(text.size() + 2 + line.size());
  out.append(text);
  if (!text.empty()) out.append("\r\n");
  out.append(line);
  return out;
}

}  // namespace orlamo
