/*
 * Reads the licence file as pane lines and folds each one into a single text through
 * AppendPaneLine. A file that cannot be read gives an empty optional.
 */
#include "setup/licence_text.h"

#include "common/append_pane_line.h"
#include "common/pane_file_lines.h"

namespace orlamo {

std::optional<std::string> ReadLicenceText(const std::string &path) {
  const std::optional<std::vector<std::string>> lines = ReadPaneFileLines(path);
  if (!lines) return std::nullopt;
  std::string pane;
  for (const std::string &line : *lines) pane = AppendPaneLine(pane, line);
  return pane;
}

}  // namespace orlamo
