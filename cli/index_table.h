#pragma once
// The rows of a thorough pass's index.tsv, and the search for a text in the
// files they point at.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orlamo {

struct IndexRow {
  std::uint64_t offset = 0;
  std::uint64_t end = 0;
  std::string encoding;
  std::string kind;
  std::uint64_t bytesOut = 0;
  std::string file;
  std::uint64_t fileOffset = 0;
  std::string preview;
};

struct IndexRead {
  std::vector<IndexRow> rows;
  std::string error;  // empty when the index was read
  // Lines that are no index row (one a full disk cut off), by number:
  // passed over, so the rows after them still count.
  std::vector<std::uint64_t> passedOver;
};

// Reads DEST/index.tsv; `folder` ends with a separator.
IndexRead ReadIndex(const std::string &folder);

// One table line for a row: offset in MiB, encoding, kind, size, preview.
std::string IndexTableLine(const IndexRow &row);
std::string IndexTableHeader();

struct GrepHit {
  std::size_t row;      // index into the rows
  std::uint64_t line;   // 1-based line in the row's file
  std::string text;     // that line, as UTF-8
};

// Every line of every run that holds `needle`: ASCII letters match in
// either case; Windows-1252 runs are searched for its Windows-1252 form.
std::vector<GrepHit> GrepRuns(const std::string &folder, const std::vector<IndexRow> &rows, const std::string &needle);

}  // namespace orlamo
