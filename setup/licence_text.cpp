#include "setup/licence_text.h"

#include <fstream>
#include <iterator>

#include "common/append_pane_line.h"

namespace orlamo {

std::optional<std::string> ReadLicenceText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string pane;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') --end;
    std::string_view line(bytes.data() + start, end - start);
    do {
      pane = AppendPaneLine(pane, line.substr(0, kLicencePieceLength));
      line.remove_prefix(std::min(line.size(), kLicencePieceLength));
    } while (!line.empty());
    start = next;
  }
  return pane;
}

}  // namespace orlamo
