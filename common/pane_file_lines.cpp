/*
 * Reads the whole file into memory and splits it at each LF; AppendPieces then drops one trailing
 * CR from each line and cuts the line into pieces of at most kPaneLineLength bytes.
 */
#include "common/pane_file_lines.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace orlamo {
namespace {

void AppendPieces(std::string_view line, std::vector<std::string> &lines) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The do-while gives an empty line one empty pane line, so blank lines are kept; a 250-byte line
  // gives pieces of 119, 119 and 12.
  do {
    lines.emplace_back(line.substr(0, kPaneLineLength));
    line.remove_prefix(std::min(line.size(), kPaneLineLength));
  } while (!line.empty());
}

}  // namespace

std::optional<std::vector<std::string>> ReadPaneFileLines(const std::string &path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    AppendPieces(rest.substr(0, end), lines);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace orlamo
