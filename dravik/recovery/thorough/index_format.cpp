/*
 * Turns index lines into rows. A line is split at tabs, its five number columns are read as plain
 * decimal digits, and its file column is checked against the names the pass writes. Only a line
 * that passes all of these becomes an IndexRow.
 */
#include "dravik/recovery/thorough/index_format.h"

#include <array>
#include <vector>

namespace orlamo::thorough {
namespace {

constexpr std::size_t kColumns = 11;

// Stops once there are twelve cells, one more than a row has, so a line with many tabs is not
// split to its end; it is refused anyway.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos || cells.size() > kColumns) return cells;
    start = tab + 1;
  }
}

std::optional<std::uint64_t> Number(std::string_view cell) {
  // At most 19 digits keeps the value below 10^19, so it cannot overflow 64 bits.
  if (cell.empty() || cell.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : cell) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

}  // namespace

std::string IndexPartName(unsigned part) {
  // Parts 0 and 1 both give index.tsv; part 2 gives index-2.tsv.
  if (part <= 1) return kIndexFileName;
  return "index-" + std::to_string(part) + ".tsv";
}

bool IsRunFileName(std::string_view file) {
  constexpr std::string_view kTop = "text/";
  if (file.substr(0, kTop.size()) != kTop || file.size() > 255) return false;
  std::size_t start = kTop.size();
  // With <= the part after the last slash is checked too, so "text/", a trailing slash or "//"
  // leave an empty part and are refused.
  while (start <= file.size()) {
    const std::size_t slash = std::min(file.find('/', start), file.size());
    const std::string_view part = file.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (!NameCharacter(c)) return false;
    start = slash + 1;
  }
  return true;
}

std::optional<IndexRow> ParseIndexRow(std::string_view line) {
  const std::vector<std::string_view> c = SplitTabs(line);
  if (c.size() != kColumns) return std::nullopt;
  const auto offset = Number(c[0]), end = Number(c[1]), bytes = Number(c[5]), lines = Number(c[6]),
             at = Number(c[8]);
  if (!offset || !end || !bytes || !lines || !at || !IsRunFileName(c[7])) return std::nullopt;
  return IndexRow{*offset,        *end, std::string(c[3]), std::string(c[4]), *bytes, *lines, std::string(c[7]),
                  *at, std::string(c[9]), std::string(c[10])};
}

}  // namespace orlamo::thorough
