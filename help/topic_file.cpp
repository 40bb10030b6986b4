#include "help/topic_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "help/windows_1252.h"

namespace orlamo::help {
namespace {

void AppendPieces(std::string_view line, std::vector<std::string> &lines) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) {
    lines.emplace_back();
    return;
  }
  for (std::size_t at = 0; at < line.size(); at += kPaneLineLength) {
    lines.push_back(DecodeWindows1252(line.substr(at, kPaneLineLength)));
  }
}

}  // namespace

TopicLines ReadTopicLines(const std::string &path) {
  TopicLines result;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return result;
  std::ifstream in(path, std::ios::binary);
  if (!in) return result;
  result.opened = true;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    AppendPieces(rest.substr(0, end), result.lines);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return result;
}

}  // namespace orlamo::help
