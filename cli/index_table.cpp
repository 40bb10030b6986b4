#include "cli/index_table.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <optional>

#include "common/terminal_safe_text.h"
#include "dravik/recovery/thorough/text_conversion.h"
#include "platform/read_only_file.h"

namespace orlamo {
namespace {

constexpr std::size_t kShownLine = 160;
// Lines are searched in pieces of at most this size: a file of one endless
// line (or a planted one) never fills memory.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;
constexpr std::size_t kReadPiece = std::size_t{1} << 20;
// Index lines are short; a longer one is no row.
constexpr std::size_t kLongestIndexLine = std::size_t{1} << 16;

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

// Calls `line(start, text)` for every line of the file, in order, without
// its line end; a line longer than kLongestLine comes in pieces.
template <typename LineFunction>
bool ForEachLine(const ReadOnlyFile &file, LineFunction line) {
  std::string pending;
  std::uint64_t pendingStart = 0;
  std::vector<char> piece(kReadPiece);
  for (std::uint64_t at = 0;;) {
    const long long got = file.ReadAt(at, piece.data(), piece.size());
    if (got < 0) return false;
    if (got == 0) break;
    at += static_cast<std::uint64_t>(got);
    pending.append(piece.data(), static_cast<std::size_t>(got));
    std::size_t from = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', from)) {
      if (!line(pendingStart + from, std::string_view(pending).substr(from, end - from))) return true;
      from = end + 1;
    }
    if (pending.size() - from > kLongestLine) {
      if (!line(pendingStart + from, std::string_view(pending).substr(from))) return true;
      from = pending.size();
    }
    pending.erase(0, from);
    pendingStart += from;
  }
  if (!pending.empty()) line(pendingStart, std::string_view(pending));
  return true;
}

// The hits of one file for one form of the needle: a match counts for the
// run whose bytes hold it, when that run is in the form's encoding.
void GrepFile(const std::string &folder, const std::string &file, const std::vector<std::size_t> &rowsOfFile,
              const std::vector<IndexRow> &rows, const std::string &needle, bool cp1252, std::vector<GrepHit> &hits) {
  std::optional<std::string> wanted = cp1252 ? ToCp1252(needle) : needle;
  if (!wanted || wanted->empty()) return;
  *wanted = LowerAscii(*wanted);
  const ReadOpening opened = OpenRegularBeneath(folder, file);
  if (!opened.file) return;
  std::uint64_t number = 0;
  ForEachLine(*opened.file, [&](std::uint64_t start, std::string_view text) {
    ++number;
    const std::size_t found = LowerAscii(std::string(text)).find(*wanted);
    if (found == std::string::npos) return true;
    const std::uint64_t at = start + found;
    const auto owner = std::find_if(rowsOfFile.rbegin(), rowsOfFile.rend(),
                                    [&](std::size_t r) { return rows[r].fileOffset <= at; });
    if (owner == rowsOfFile.rend()) return true;
    const IndexRow &row = rows[*owner];
    if (at >= row.fileOffset + row.bytesOut || (row.encoding == "cp1252") != cp1252) return true;
    std::string shown(text.substr(0, kShownLine));
    if (!shown.empty() && shown.back() == '\r') shown.pop_back();
    hits.push_back({*owner, number, TerminalSafe(cp1252 ? Cp1252ToUtf8(shown) : shown)});
    return true;
  });
}

// Reads one part of the index into `read`; false when it is not there.
bool ReadIndexPart(const std::string &folder, const std::string &name, IndexRead &read) {
  const ReadOpening opened = OpenRegularBeneath(folder, name);
  if (!opened.file) {
    if (name == thorough::kIndexFileName) {
      read.error = opened.notRegular ? folder + name + " is not a regular file; it is not read"
                                     : "cannot read " + folder + name + " (is this the folder of a thorough pass?)";
    }
    return false;
  }
  std::uint64_t number = 0;
  bool header = true;
  bool whole = true;
  ForEachLine(*opened.file, [&](std::uint64_t, std::string_view line) {
    ++number;
    if (header) {
      header = false;
      if (std::string(line) + "\n" == thorough::kIndexHeader) return true;
      // A later part without its header is passed over; the first decides.
      if (name == thorough::kIndexFileName) read.error = folder + name + " does not start with the index header";
      read.passedOver.push_back({name, number});
      whole = false;
      return false;
    }
    const std::optional<IndexRow> row =
        line.size() <= kLongestIndexLine ? thorough::ParseIndexRow(line) : std::nullopt;
    if (row) {
      read.rows.push_back(*row);
    } else {
      read.passedOver.push_back({name, number});
    }
    return true;
  });
  return whole;
}

}  // namespace

IndexRead ReadIndex(const std::string &folder) {
  IndexRead read;
  for (unsigned part = 1; ReadIndexPart(folder, thorough::IndexPartName(part), read); ++part) {
  }
  return read;
}

std::string IndexTableHeader() { return "  offset MiB  enc      kind       size  preview"; }

std::string IndexTableLine(const IndexRow &row) {
  char head[96];
  std::snprintf(head, sizeof head, "%12.3f  %-7s  %-5s  %9s  ", static_cast<double>(row.offset) / (1024.0 * 1024.0),
                row.encoding.c_str(), row.kind.c_str(), HumanSize(row.bytesOut).c_str());
  return head + TerminalSafe(row.preview);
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
