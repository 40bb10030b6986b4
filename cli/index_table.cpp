#include "cli/index_table.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "dravik/recovery/thorough/run_writer.h"
#include "dravik/recovery/thorough/text_conversion.h"

namespace orlamo {
namespace {

constexpr std::size_t kColumns = 10;
constexpr std::size_t kShownLine = 160;

std::vector<std::string> SplitTabs(const std::string &line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

std::optional<std::uint64_t> Number(const std::string &cell) {
  if (cell.empty() || cell.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : cell) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

std::optional<IndexRow> ParseRow(const std::string &line) {
  const std::vector<std::string> c = SplitTabs(line);
  if (c.size() != kColumns) return std::nullopt;
  const auto offset = Number(c[0]), end = Number(c[1]), bytes = Number(c[5]), at = Number(c[8]);
  if (!offset || !end || !bytes || !at) return std::nullopt;
  return IndexRow{*offset, *end, c[3], c[4], *bytes, c[7], *at, c[9]};
}

std::string LowerAscii(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Decodes UTF-8 leniently: a bad byte stands for itself.
std::vector<std::uint32_t> CodePoints(const std::string &text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (length == 1 || i + static_cast<std::size_t>(length) > text.size()) {
      out.push_back(b);
      ++i;
      continue;
    }
    std::uint32_t cp = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// The Windows-1252 form of a UTF-8 text; nothing when a character has none.
std::optional<std::string> ToCp1252(const std::string &utf8) {
  std::string out;
  for (std::uint32_t cp : CodePoints(utf8)) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    int found = -1;
    for (int b = 0x80; b <= 0xFF && found < 0; ++b)
      if (thorough::Cp1252CodePoint(static_cast<std::uint8_t>(b)) == cp) found = b;
    if (found < 0) return std::nullopt;
    out += static_cast<char>(found);
  }
  return out;
}

std::string Cp1252ToUtf8(const std::string &bytes) {
  std::string out;
  for (char c : bytes) thorough::AppendUtf8(out, thorough::Cp1252CodePoint(static_cast<std::uint8_t>(c)));
  return out;
}

std::string ReadWhole(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HumanSize(std::uint64_t bytes) {
  char text[32];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%" PRIu64 " B", bytes);
  } else if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024);
  } else {
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024 * 1024));
  }
  return text;
}

// The hits of one file for one form of the needle: a match counts for the
// run whose bytes hold it, when that run is in the form's encoding.
void GrepFile(const std::string &folder, const std::string &file, const std::vector<std::size_t> &rowsOfFile,
              const std::vector<IndexRow> &rows, const std::string &needle, bool cp1252, std::vector<GrepHit> &hits) {
  std::optional<std::string> wanted = cp1252 ? ToCp1252(needle) : needle;
  if (!wanted || wanted->empty()) return;
  const std::string bytes = ReadWhole(folder + file);
  const std::string haystack = LowerAscii(bytes);
  *wanted = LowerAscii(*wanted);
  std::uint64_t line = 1;
  std::size_t counted = 0;
  std::size_t lastLineStart = std::string::npos;
  for (std::size_t at = haystack.find(*wanted); at != std::string::npos; at = haystack.find(*wanted, at + 1)) {
    line += static_cast<std::uint64_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(counted),
                                                  bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    counted = at;
    const std::size_t lineEnd = bytes.rfind('\n', at);
    const std::size_t start = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    if (start == lastLineStart) continue;  // one hit per line
    lastLineStart = start;
    const auto owner = std::find_if(rowsOfFile.rbegin(), rowsOfFile.rend(),
                                    [&](std::size_t r) { return rows[r].fileOffset <= at; });
    if (owner == rowsOfFile.rend()) continue;
    const IndexRow &row = rows[*owner];
    if (at >= row.fileOffset + row.bytesOut || (row.encoding == "cp1252") != cp1252) continue;
    const std::size_t stop = std::min(bytes.find('\n', at), bytes.size());
    std::string text = bytes.substr(start, std::min(stop - start, kShownLine));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    hits.push_back({*owner, line, cp1252 ? Cp1252ToUtf8(text) : text});
  }
}

}  // namespace

IndexRead ReadIndex(const std::string &folder) {
  IndexRead read;
  const std::string path = folder + thorough::kIndexFileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    read.error = "cannot read " + path + " (is this the folder of a thorough pass?)";
    return read;
  }
  std::string line;
  std::getline(in, line);
  if (line + "\n" != thorough::kIndexHeader) {
    read.error = path + " does not start with the index header";
    return read;
  }
  for (std::uint64_t number = 2; std::getline(in, line); ++number) {
    if (const std::optional<IndexRow> row = ParseRow(line)) {
      read.rows.push_back(*row);
    } else {
      read.passedOver.push_back(number);
    }
  }
  return read;
}

std::string IndexTableHeader() { return "  offset MiB  enc      kind       size  preview"; }

std::string IndexTableLine(const IndexRow &row) {
  char head[96];
  std::snprintf(head, sizeof head, "%12.3f  %-7s  %-5s  %9s  ", static_cast<double>(row.offset) / (1024.0 * 1024.0),
                row.encoding.c_str(), row.kind.c_str(), HumanSize(row.bytesOut).c_str());
  return head + row.preview;
}

std::vector<GrepHit> GrepRuns(const std::string &folder, const std::vector<IndexRow> &rows, const std::string &needle) {
  // Rows by file, in the order of their place in it.
  std::map<std::string, std::vector<std::size_t>> byFile;
  for (std::size_t i = 0; i < rows.size(); ++i) byFile[rows[i].file].push_back(i);
  std::vector<GrepHit> hits;
  for (auto &[file, list] : byFile) {
    std::sort(list.begin(), list.end(),
              [&](std::size_t a, std::size_t b) { return rows[a].fileOffset < rows[b].fileOffset; });
    // small-runs.txt holds runs of every encoding: both forms are looked for.
    const bool anyCp1252 = std::any_of(list.begin(), list.end(), [&](std::size_t r) { return rows[r].encoding == "cp1252"; });
    const bool anyOther = std::any_of(list.begin(), list.end(), [&](std::size_t r) { return rows[r].encoding != "cp1252"; });
    if (anyCp1252) GrepFile(folder, file, list, rows, needle, true, hits);
    if (anyOther) GrepFile(folder, file, list, rows, needle, false, hits);
  }
  std::sort(hits.begin(), hits.end(), [&](const GrepHit &a, const GrepHit &b) {
    return rows[a.row].offset != rows[b.row].offset ? rows[a.row].offset < rows[b.row].offset : a.line < b.line;
  });
  return hits;
}

}  // namespace orlamo
